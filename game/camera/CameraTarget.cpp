/*
 * Requests a HUD marker from the scene's CameraTargetManager on enabling and gives it back on
 * disabling. Without a manager or a controller from it, the component does nothing.
 */
#include "game/camera/CameraTarget.h"

#include "engine/runtime/World.h"
#if CD_HAVE_LOCALIZATION
#include "game/localization/LocalizationManagers.h"
#endif

namespace game {

CameraTarget::Localization CameraTarget::localizationManager;

CameraTarget::Localization CameraTarget::SceneLocalization() {
#if CD_HAVE_LOCALIZATION
    engine::Ref<TextLocalizationManager> texts(
        engine::FindFirstObjectOfType<TextLocalizationManager>(true));
    if (!texts) return nullptr;
    // A key the language data lacks shows as the key itself rather than an empty marker.
    return [texts](const std::string& key) {
        // Checked at every lookup, because the returned function is kept after this call.
        if (!texts || !texts->IsAvailable()) return key;
        return texts->GetValue(key).value_or(key);
    };
#else
    return nullptr;
#endif
}

void CameraTarget::OnEnable() {
    localization = localizationManager ? localizationManager : SceneLocalization();
    manager.Reset(engine::FindFirstObjectOfType<CameraTargetManager>());
    if (!manager) return;
    controller.Reset(manager->ProjectTransform(transform()));
    if (!controller) return;
    // Scale comes before the title: SetTitle measures the title's screen rectangle to set the
    // marker's margins.
    controller->transform()->SetLocalScale({scale, scale, 0});
    // With no lookup available, the title is shown as written.
    controller->SetTitle(localized && localization ? localization(title) : title);
    controller->DisplayDistance = displayDistance;
}

void CameraTarget::OnDisable() {
    if (controller && manager) manager->StopProjection(controller.Get());
    controller.Reset();
}

}  // namespace game
