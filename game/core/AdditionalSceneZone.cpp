/*
 * Loads or unloads an extra scene when a collider on a masked layer enters. All zones share one
 * map of running loads, keyed by scene index, which IsLoading both consults and tidies; a LOAD
 * zone asks it before starting, so it has to be filled with each load begun here.
 */
#include "game/core/AdditionalSceneZone.h"

#include <map>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Utilities.h"

namespace game {
namespace {
// Loads in flight, by build index: a zone entered again while its scene is still loading does
// not start a second additive load of the same scene.
std::map<int, std::weak_ptr<engine::AsyncOperation>>& LoadsInFlight() {
    // Weak pointers, so the map does not keep a finished operation alive.
    static std::map<int, std::weak_ptr<engine::AsyncOperation>> loads;
    return loads;
}
}  // namespace

bool AdditionalSceneZone::IsLoading(int index) {
    auto& loads = LoadsInFlight();
    auto it = loads.find(index);
    if (it == loads.end()) return false;
    auto op = it->second.lock();
    // An expired handle counts as finished, and its entry is dropped on this query, since nothing
    // else clears the map.
    if (!op || op->isDone()) {
        loads.erase(it);
        return false;
    }
    return true;
}

void AdditionalSceneZone::OnTriggerEnter(engine::Collider& other) {
    if (!Utilities::IsMaskContainsLayer(mask.value, other.gameObject()->layer())) return;
    auto& manager = engine::SceneManager::Get();
    if (type == ZoneType::LOAD) {
        if (manager.IsLoaded(sceneIndex) || IsLoading(sceneIndex)) return;
        // IsLoading has just returned false, so no older entry for this index is left to
        // overwrite.
        LoadsInFlight()[sceneIndex] =
            manager.LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Additive);
    } else if (manager.IsLoaded(sceneIndex)) {
        manager.UnloadSceneAsync(sceneIndex);
    }
}

CD_REGISTER_COMPONENT(AdditionalSceneZone) {
    type.Field("mask", &AdditionalSceneZone::mask)
        .Field("type", &AdditionalSceneZone::type)
        .Field("sceneIndex", &AdditionalSceneZone::sceneIndex);
}

// The bool exists only so that its initialiser runs at start-up; the numbers must match the values
// of ZoneType.
static const bool zoneTypeNames = [] {
    engine::RegisterEnum<ZoneType>("ZoneType", {{"LOAD", 0}, {"UNLOAD", 1}});
    return true;
}();

}  // namespace game
