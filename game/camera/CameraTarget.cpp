#include "game/camera/CameraTarget.h"

#include "engine/runtime/World.h"

namespace game {

CameraTarget::Localization CameraTarget::localizationManager;

void CameraTarget::OnEnable() {
    localization = localizationManager;
    manager.Reset(engine::FindFirstObjectOfType<CameraTargetManager>());
    if (!manager) return;
    controller.Reset(manager->ProjectTransform(transform()));
    if (!controller) return;
    controller->transform()->SetLocalScale({scale, scale, 0});
    controller->SetTitle(localized && localization ? localization(title) : title);
    controller->DisplayDistance = displayDistance;
}

void CameraTarget::OnDisable() {
    if (controller && manager) manager->StopProjection(controller.Get());
    controller.Reset();
}

}  // namespace game
