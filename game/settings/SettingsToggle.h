#pragma once
// An on/off choice stored as int 1/0 under its own preference key.
#include <string>

#include "engine/runtime/Events.h"
#include "engine/ui/Toggle.h"
#include "game/settings/SettingsBehaviour.h"

namespace game {

class SettingsToggle : public SettingsBehaviour {
public:
    std::string TypeName() const override { return "SettingsToggle"; }

    std::string prefsTag = "toggle";
    bool enabledByDefault = false;
    engine::Ref<engine::Toggle> toggle;

    // The stored choice (absent: enabledByDefault).
    bool Enabled() const;
    void StoreEnabled(bool value);
    // Raised after every store, with the stored value.
    engine::Event<bool> onStored;

    void ApplySettings() override {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
};

}  // namespace game
