#pragma once
// The settings panel (one per scene): applies every choice when the scene starts, opens by
// itself on the first launch, and tells listeners when it is closed. Cars and the gearbox
// option follow the panel's switches.
#include <string>

#include "engine/runtime/Events.h"
#include "engine/runtime/GameObject.h"
#include "game/settings/SettingsToggle.h"

namespace engine {
class VehicleController;
}

namespace game {

class GameSettings : public engine::Component {
public:
    std::string TypeName() const override { return "GameSettings"; }

    static engine::Ref<GameSettings> Instance;
    // Raised after the window was closed (after onClose).
    static engine::DelegateList<> onSettingsClosed;

    engine::Ref<engine::GameObject> ui;  // the settings window
    engine::Ref<SettingsToggle> damage;
    engine::Ref<SettingsToggle> transmission;
    engine::Ref<SettingsToggle> inverse;
    engine::Notification<> onClose;
    bool showInFirstLaunch = false;

    // The choices of the enabled panel; without one, the defaults (damage on, automatic
    // gearbox, controls not inverted).
    static bool DamageEnabled();
    static bool ManualTransmission();
    static bool InverseControl();
    static bool IsSettingsShown();
    static void SetSettingsShown(bool shown);

    static void ShowSettings();
    void Show();
    void Hide();

    // Pushes the choices into the car controllers: automatic reverse is on exactly when the
    // gearbox is automatic, damage follows the damage switch.
    static void ApplyToControls();
    static void ApplyToCar(engine::VehicleController& car);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
