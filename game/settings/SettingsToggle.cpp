/*
 * Keeps a toggle and its stored choice in step: enabling loads the choice into the toggle, and
 * changes and disabling write it back.
 */
#include "game/settings/SettingsToggle.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

bool SettingsToggle::Enabled() const {
    return engine::PlayerPrefs::GetInt(prefsTag, enabledByDefault ? 1 : 0) == 1;
}

void SettingsToggle::StoreEnabled(bool value) {
    engine::PlayerPrefs::SetInt(prefsTag, value ? 1 : 0);
    onStored.Invoke(value);
}

void SettingsToggle::Awake() {
    if (!toggle) toggle.Reset(GetComponent<engine::Toggle>());
    if (toggle) toggle->onValueChanged.AddListener(this, [this](bool on) { StoreEnabled(on); });
}

void SettingsToggle::OnEnable() {
    if (!toggle) return;
    toggle->SetIsOnWithoutNotify(Enabled());
    // Raised by hand after the silent set, so listeners hear the loaded value even when it did not
    // change.
    toggle->onValueChanged.Invoke(toggle->isOn);
}

void SettingsToggle::Start() {
    if (toggle) toggle->onValueChanged.Invoke(toggle->isOn);
}

void SettingsToggle::OnDisable() {
    if (toggle) StoreEnabled(toggle->isOn);
}

}  // namespace game
