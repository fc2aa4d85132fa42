/*
 * Connects toggles to a stored choice, to animated scale and colour, and to a star rating. The
 * selection collects its toggles on waking, restores the stored index when enabled and saves the
 * lit one when disabled. The scaler and the text ease a 0 to 1 factor towards their toggle's state
 * each frame. The rating bar rewires its toggles on every enable and turns a change of one star
 * into an update of them all.
 */
#include "game/ui/WidgetsToggle.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace game {

namespace {
std::vector<engine::Ref<engine::Toggle>> ActiveTogglesBelow(const engine::Component& c) {
    std::vector<engine::Ref<engine::Toggle>> out;
    for (engine::Toggle* t : c.GetComponentsInChildren<engine::Toggle>()) out.emplace_back(t);
    return out;
}

// Moves linearly and stops at 0 or 1. At speed 10 and 0.02 seconds a frame the step is 0.2, so a
// full change takes five frames.
float MoveDot(float dot, bool on, float speed) {
    float step = speed * engine::Time::deltaTime();
    return engine::Mathf::Clamp01(dot + (on ? step : -step));
}
}  // namespace

void ToggleGroupSelection::Awake() {
    toggles = ActiveTogglesBelow(*this);
    // Tells the listeners "off" without changing the toggles themselves.
    for (auto& t : toggles)
        if (t) t->onValueChanged.Invoke(false);
}

int ToggleGroupSelection::SelectedToggle() const {
    if (toggles.empty()) return -1;
    int stored = engine::PlayerPrefs::GetInt(prefsTag, 0);
    // The stored index may come from a longer list: 7 with three toggles becomes 2.
    return std::clamp(stored, 0, static_cast<int>(toggles.size()) - 1);
}

void ToggleGroupSelection::SetSelectedToggle(int index) {
    if (toggles.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(toggles.size()) - 1);
    engine::PlayerPrefs::SetInt(prefsTag, index);
    SwitchOnOnly(index);
}

void ToggleGroupSelection::SwitchOnOnly(int index) {
    // The others go off first, so the chosen toggle's change comes last.
    for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
        if (toggles[i] && i != index) toggles[i]->SetIsOn(false);
    if (index >= 0 && index < static_cast<int>(toggles.size()) && toggles[index])
        toggles[index]->SetIsOn(true);
}

void ToggleGroupSelection::OnEnable() {
    if (int index = SelectedToggle(); index >= 0) SwitchOnOnly(index);
}

void ToggleGroupSelection::OnDisable() {
    // With no toggle on there is no choice to remember: the stored one stays.
    for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
        if (toggles[i] && toggles[i]->isOn) {
            engine::PlayerPrefs::SetInt(prefsTag, i);
            return;
        }
}

void ToggleScaler::Awake() {
    if (!toggle) toggle = GetComponent<engine::Toggle>();
    if (!rect) rect = GetComponent<engine::RectTransform>();
}

void ToggleScaler::LateUpdate() {
    if (!toggle) return;
    dot = MoveDot(dot, toggle->isOn, fadeSpeed);
    // Halfway, at 0.5, the default scales of 1 and 1.1 give 1.05.
    float s = engine::Mathf::Lerp(defaultScale, selectedScale, dot);
    transform()->SetLocalScale({s, s, s});
}

void ToggleText::Awake() {
    if (!text) text = GetComponent<engine::Text>();
    if (!toggle) toggle = GetComponentInParent<engine::Toggle>(true);
}

void ToggleText::Update() {
    if (!toggle) return;
    dot = MoveDot(dot, toggle->isOn, fadeSpeed);
    if (text) text->color = gradient.Evaluate(dot);
}

void RatingBar::OnEnable() {
    toggles = ActiveTogglesBelow(*this);
    for (int i = 0; i < static_cast<int>(toggles.size()); ++i) {
        engine::Toggle* t = toggles[i].Get();
        // Enabling can happen repeatedly; without this each time would add another listener. It
        // drops listeners added by others too.
        t->onValueChanged.RemoveAllListeners();
        // The new state is ignored: a tap on a lit star switches it off, and ChangeRating(i)
        // lights it again as the last one.
        t->onValueChanged.AddListener(this, [this, i](bool) {
            if (!changinRating) ChangeRating(i);
        });
    }
    // Starts with no stars and reports a count of 0.
    ChangeRating(-1);
}

void RatingBar::ChangeRating(int rating) {
    // Held for the whole call: switching the stars below tells their listeners, which must
    // not start another change half-way through this one.
    if (changinRating) return;
    changinRating = true;
    // Listeners hear the count before the toggles change. Rating 2 reports 3 and lights indices 0
    // to 2.
    onRatingChanged.Invoke(rating + 1);
    for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
        if (toggles[i]) toggles[i]->SetIsOn(rating >= i);
    changinRating = false;
}

}  // namespace game
