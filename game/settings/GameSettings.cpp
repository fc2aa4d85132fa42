/*
 * Runs the settings panel and carries its switches over to the cars. The static getters read the
 * live panel through Instance, which is set when the panel is enabled, and ApplyToControls pushes
 * the damage and gearbox choices to the vehicle settings and to the controllers it finds. That
 * happens when the panel is enabled, when one of its three switches stores a value and when the
 * panel is hidden.
 */
#include "game/settings/GameSettings.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/World.h"
#include "game/core/PrefsKeys.h"
#include "game/settings/SettingsBehaviour.h"

#if CD_SETTINGS_HAVE_VEHICLE
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"
#endif

namespace game {

engine::Ref<GameSettings> GameSettings::Instance;
engine::DelegateList<> GameSettings::onSettingsClosed;

namespace {
// The member pointer picks one of the panel's switches; with no live panel, or with that switch
// unset, the fallback is the answer.
bool SwitchOr(const engine::Ref<SettingsToggle> GameSettings::*which, bool fallback) {
    GameSettings* panel = GameSettings::Instance.Get();
    if (!panel || !(panel->*which)) return fallback;
    return (panel->*which)->Enabled();
}
}  // namespace

bool GameSettings::DamageEnabled() {
    return SwitchOr(&GameSettings::damage, true);
}
bool GameSettings::ManualTransmission() {
    return SwitchOr(&GameSettings::transmission, false);
}
bool GameSettings::InverseControl() {
    return SwitchOr(&GameSettings::inverse, false);
}

bool GameSettings::IsSettingsShown() {
    return engine::PlayerPrefs::GetInt(PrefsKeys::SettingsShown, 0) == 1;
}
void GameSettings::SetSettingsShown(bool shown) {
    engine::PlayerPrefs::SetInt(PrefsKeys::SettingsShown, shown ? 1 : 0);
}

void GameSettings::ShowSettings() {
    if (Instance) Instance->Show();
}

void GameSettings::Show() {
    SetSettingsShown(true);
    if (ui) ui->SetActive(true);
}

void GameSettings::Hide() {
    if (ui) ui->SetActive(false);
    ApplyToControls();  // listeners of the close read the new choices
    onClose.Invoke();
    onSettingsClosed.Invoke();
}

void GameSettings::ApplyToControls() {
#if CD_SETTINGS_HAVE_VEHICLE
    engine::VehicleSettings::Get().automaticReverse = !ManualTransmission();
    for (engine::VehicleController* car :
         engine::FindObjectsOfType<engine::VehicleController>(true))
        ApplyToCar(*car);
#endif
}

void GameSettings::ApplyToCar([[maybe_unused]] engine::VehicleController& car) {
#if CD_SETTINGS_HAVE_VEHICLE
    car.damage().useDamage = DamageEnabled();
    // With the manual gearbox the player shifts: the controller no longer changes gear itself.
    car.automaticGear = !ManualTransmission();
#endif
}

void GameSettings::Awake() {
    for (SettingsBehaviour* s : GetComponentsInChildren<SettingsBehaviour>(true))
        s->ApplySettings();
}

void GameSettings::OnEnable() {
    // Set before ApplyToControls below, whose getters read the switches through Instance and would
    // otherwise return their fallbacks.
    Instance.Reset(this);
    if (ui) ui->SetActive(false);
    for (SettingsToggle* s : {damage.Get(), transmission.Get(), inverse.Get()})
        if (s) s->onStored.Subscribe(this, [](bool) { ApplyToControls(); });
    ApplyToControls();
    // Show stores the shown flag, so the panel stops opening by itself once it has been shown.
    if (!IsSettingsShown() && showInFirstLaunch) Show();
}

void GameSettings::OnDisable() {
    for (SettingsToggle* s : {damage.Get(), transmission.Get(), inverse.Get()})
        if (s) s->onStored.UnsubscribeAll(this);
    // Another panel may have taken over Instance in the meantime, and its claim must stay.
    if (Instance == this) Instance.Reset();
}

}  // namespace game
