/*
 * Keeps a toggle's state together with its group's limit of one toggle on. An enabled toggle
 * registers with its group and leaves when disabled; switching one on makes the group switch the
 * others off before the toggle's own listeners are told.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::Set(bool value, bool notify) {
    ToggleGroup* g = group.Get();
    bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (inGroup && !value && !g->allowSwitchOff) {
        // The last toggle on in such a group stays on.
        bool othersOn = false;
        // Pressing the only toggle that is on asks for false, finds no other on and is turned back
        // to true, so the equality test below ends the call.
        for (Toggle* t : g->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) value = true;
    }
    if (isOn == value) return;
    isOn = value;
    if (inGroup && value) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetGroup(ToggleGroup* value) {
    // Leaves the group it registered with, since the public group field may have been reassigned
    // in the meantime.
    if (ToggleGroup* old = registeredWith_.Get()) old->UnregisterToggle(this);
    registeredWith_.Reset();
    group.Reset(value);
    if (value && isActiveAndEnabled()) {
        value->RegisterToggle(this);
        registeredWith_.Reset(value);
        if (isOn) value->NotifyToggleOn(this);
    }
}

void Toggle::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        g->RegisterToggle(this);
        registeredWith_.Reset(g);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = registeredWith_.Get()) g->UnregisterToggle(this);
    registeredWith_.Reset();
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;  // so that the last one may go off too
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get()) t->Set(false, sendCallback);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // A copy: listeners may add or remove toggles.
    std::vector<Ref<Toggle>> all = toggles_;
    for (const auto& r : all) {
        Toggle* t = r.Get();
        if (!t || t == toggle || !t->isOn) continue;
        // Written directly, because the group is already doing the switching and Set's group rule
        // need not run again.
        t->isOn = false;
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Dead references are dropped here, and a toggle already listed keeps its place.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (const auto& r : toggles_)
        if (r.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

void ToggleGroup::Start() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get()) {
            // First means earliest registered, not first in the hierarchy; its listeners are told.
            t->SetIsOn(true);
            return;
        }
}

}  // namespace engine
