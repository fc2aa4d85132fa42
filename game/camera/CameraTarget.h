#pragma once
// Marks a world object for the HUD: while enabled, the scene's CameraTargetManager shows an
// on-screen marker with its title and distance.
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/Component.h"
#include "game/camera/CameraTargetController.h"
#include "game/camera/CameraTargetManager.h"

namespace game {

class CameraTarget : public engine::Component {
public:
    std::string TypeName() const override { return "CameraTarget"; }

    // The text localization lookup. A lookup set here class-wide wins; otherwise every
    // enabling takes the scene's TextLocalizationManager, so titles read in the player's
    // language wherever the scene has one.
    using Localization = std::function<std::string(const std::string& key)>;
    static Localization localizationManager;
    static Localization SceneLocalization();

    bool localized = true;
    std::string title;
    bool displayDistance = true;
    float scale = 1;
    engine::Ref<CameraTargetController> controller;
    engine::Ref<CameraTargetManager> manager;
    Localization localization;  // taken from localizationManager on every enabling

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
