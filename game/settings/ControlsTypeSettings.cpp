/*
 * Keeps the stored control type and a row of toggles in step. A toggle's index in the list is the
 * type number it stands for: OnEnable switches on the stored one, and a toggle turned on later
 * writes its index back.
 */
#include "game/settings/ControlsTypeSettings.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "game/core/PrefsKeys.h"

namespace game {

int ControlsTypeSettings::CurrentControlType() {
    const int stored = engine::PlayerPrefs::GetInt(PrefsKeys::CarControlType, ARROWS);
    // A stored 7 is read as 2, a stored -1 as 0.
    return engine::Mathf::Clamp(stored, ACCELEROMETER, STEERING_WHEEL);
}

void ControlsTypeSettings::SetCurrentControlType(int type) {
    engine::PlayerPrefs::SetInt(PrefsKeys::CarControlType, type);
}

void ControlsTypeSettings::Awake() {
    if (!toggles.empty()) return;
    for (engine::Toggle* t : GetComponentsInChildren<engine::Toggle>(true)) toggles.emplace_back(t);
}

void ControlsTypeSettings::OnEnable() {
    const int count = static_cast<int>(toggles.size());
    if (count == 0) {
        engine::Log::Warning("ControlsTypeSettings: no control type toggles under '" + name() +
                             "'");
        return;
    }
    const int stored = engine::PlayerPrefs::GetInt(PrefsKeys::CarControlType, ARROWS);
    // Clamped to the toggles present, so with two of them a stored 2 becomes 1, which is then
    // written back.
    const int type = engine::Mathf::Clamp(stored, 0, count - 1);
    if (toggles[type]) toggles[type]->SetIsOn(true);
    SetCurrentControlType(type);
    for (int i = 0; i < count; ++i) {
        if (!toggles[i]) continue;
        engine::ListenerId id = toggles[i]->onValueChanged.AddListener(this, [i](bool on) {
            // A toggle going off must not overwrite the choice.
            if (on) SetCurrentControlType(i);
        });
        listeners_.emplace_back(toggles[i], id);
    }
}

void ControlsTypeSettings::OnDisable() {
    for (auto& [t, id] : listeners_)
        if (t) t->onValueChanged.RemoveListener(id);
    listeners_.clear();
}

void ControlsTypeSettings::ApplySettings() {
    // Replaces an out-of-range stored value with the clamped one.
    SetCurrentControlType(CurrentControlType());
}

}  // namespace game
