/*
 * Creates on-screen markers from a template and lists the live ones, so that StopProjection
 * removes only markers made here. A marker gets its target after it has been instantiated. When
 * one cannot be made, a warning is logged and the caller gets null.
 */
#include "game/camera/CameraTargetManager.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"

namespace game {

CameraTargetController* CameraTargetManager::ProjectTransform(engine::Transform* target) {
    // Markers destroyed elsewhere leave empty references behind; dropping them here keeps the list
    // from growing.
    std::erase_if(activeTargets, [](const engine::Ref<CameraTargetController>& m) { return !m; });
    if (targetTemplate.empty()) {
        engine::Log::Warning("CameraTargetManager: no marker template set");
        return nullptr;
    }
    std::string error;
    engine::GameObject* created =
        engine::SceneManager::Get().Instantiate(targetTemplate, transform(), &error);
    if (!created) {
        engine::Log::Warning("CameraTargetManager: cannot create a marker: " + error);
        return nullptr;
    }
    auto* marker = created->GetComponentInChildren<CameraTargetController>(true);
    if (!marker) {
        engine::Log::Warning("CameraTargetManager: template '" + targetTemplate.name +
                             "' has no CameraTargetController");
        // The object already exists under this transform, so it is removed at once rather than
        // left as an untracked child.
        engine::DestroyImmediate(created);
        return nullptr;
    }
    marker->target.Reset(target);
    activeTargets.emplace_back(marker);
    return marker;
}

bool CameraTargetManager::StopProjection(CameraTargetController* marker) {
    if (!marker) return false;
    auto it =
        std::find_if(activeTargets.begin(), activeTargets.end(),
                     [&](const engine::Ref<CameraTargetController>& m) { return m == marker; });
    if (it == activeTargets.end()) return false;
    engine::Destroy(marker->gameObject());
    activeTargets.erase(it);
    return true;
}

}  // namespace game
