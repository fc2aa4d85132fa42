/*
 * Forwards calls made on a component to the static event bus, and turns object paths into the
 * typed pointers that the car events carry. The At methods go through Named, which calls
 * FindRegistered and logs a warning when nothing comes back. A car that is found then takes the
 * same pointer method that code would call, so both routes raise the same event.
 */
#include "game/core/GlobalEventsBehaviour.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GlobalEvents.h"

namespace game {

void GlobalEventsBehaviour::OnPlayerEnterCar(EnterExitCar* car) {
    GlobalEvents::OnPlayerInCarStateChanged(true, car);
}
void GlobalEventsBehaviour::OnPlayerExitCar(EnterExitCar* car) {
    GlobalEvents::OnPlayerInCarStateChanged(false, car);
}
void GlobalEventsBehaviour::OnCarHorn(engine::VehicleController* car) {
    GlobalEvents::OnCarHorn(car);
}
void GlobalEventsBehaviour::SetInteractiveUIVisible(bool value) {
    GlobalEvents::SetInteractiveUIVisible(value);
}
void GlobalEventsBehaviour::OnRestartPressed() {
    GlobalEvents::OnRestartPressed();
}
void GlobalEventsBehaviour::SwitchScene(int scene) {
    GlobalEvents::OnIntentToSwitchScene(scene);
}

// The active scene is asked first, and GameObject::Find only when that gives no object. The walk
// then climbs from the object to its root and returns the first component the cast accepts, so a
// path to a door under a car yields the car, and the nearest match wins.
void* GlobalEventsBehaviour::FindRegistered(const std::string& path, const std::string& typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
    if (!type || !type->castFromComponent) return nullptr;
    engine::GameObject* go = nullptr;
    if (engine::Scene* scene = engine::World::Get().ActiveScene()) go = scene->FindByPath(path);
    if (!go) go = engine::GameObject::Find(path);
    for (engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (void* found = type->castFromComponent(c.get())) return found;
    return nullptr;
}

namespace {
// T must be the very type registered as typeName, because the static_cast from void* checks
// nothing.
template <typename T>
T* Named(const std::string& path, const char* typeName) {
    auto* found = static_cast<T*>(GlobalEventsBehaviour::FindRegistered(path, typeName));
    if (!found)
        engine::Log::Warning("GlobalEventsBehaviour: no " + std::string(typeName) + " at '" + path +
                             "'");
    return found;
}
}  // namespace

void GlobalEventsBehaviour::OnPlayerEnterCarAt(const std::string& carPath) {
    if (auto* car = Named<EnterExitCar>(carPath, "EnterExitCar")) OnPlayerEnterCar(car);
}

void GlobalEventsBehaviour::OnPlayerExitCarAt(const std::string& carPath) {
    if (auto* car = Named<EnterExitCar>(carPath, "EnterExitCar")) OnPlayerExitCar(car);
}

void GlobalEventsBehaviour::OnCarHornAt(const std::string& carPath) {
    if (auto* car = Named<engine::VehicleController>(carPath, "VehicleController")) OnCarHorn(car);
}

}  // namespace game
