#pragma once
// An on/off control, optionally one of a ToggleGroup in which at most one is on (exactly one
// unless the group allows switching all off).
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    std::string TypeName() const override { return "Toggle"; }

    bool isOn = false;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;  // the check mark, drawn only while on
    Notification<bool> onValueChanged;

    void SetIsOn(bool value) { Set(value, true); }
    // Mirrors state without telling listeners (group partners switched off are not told either).
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void SetGroup(ToggleGroup* value);
    // A press: flips the toggle (a group that may not be all off keeps its one toggle on).
    void Press();
    void OnPointerClick() override { Press(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    Ref<ToggleGroup> registeredWith_;
};

class ToggleGroup : public Component {
public:
    std::string TypeName() const override { return "ToggleGroup"; }

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    // A group that may not be all off starts with its first toggle on.
    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
