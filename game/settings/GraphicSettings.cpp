/*
 * Ties a list of toggles to the engine's quality levels by position. Enabling marks the current
 * level's toggle and then starts listening, so switching on toggle i sets level i; disabling
 * removes the listeners.
 */
#include "game/settings/GraphicSettings.h"

#include "engine/render/QualitySettings.h"
#include "game/core/GlobalEvents.h"

namespace game {

void GraphicSettings::SetQualitySettings(int level) {
    engine::QualitySettings::SetQualityLevel(level);
    GlobalEvents::OnQualitylevelChanged(engine::QualitySettings::GetQualityLevel());
}

void GraphicSettings::Awake() {
    // A list that is already filled keeps its order; otherwise the children's toggles are taken,
    // inactive ones too.
    if (!toggles.empty()) return;
    for (engine::Toggle* t : GetComponentsInChildren<engine::Toggle>(true)) toggles.emplace_back(t);
}

void GraphicSettings::OnEnable() {
    const int count = static_cast<int>(toggles.size());
    if (count == 0) return;
    // With 3 toggles and level 5, toggle 2 is marked.
    const int level =
        engine::Mathf::Clamp(engine::QualitySettings::GetQualityLevel(), 0, count - 1);
    // Marked before listening, so showing the level does not set it again.
    if (toggles[level]) toggles[level]->SetIsOn(true);
    for (int i = 0; i < count; ++i) {
        if (!toggles[i]) continue;
        engine::ListenerId id = toggles[i]->onValueChanged.AddListener(this, [i](bool on) {
            if (on) SetQualitySettings(i);
        });
        listeners_.emplace_back(toggles[i], id);
    }
}

void GraphicSettings::OnDisable() {
    for (auto& [t, id] : listeners_)
        if (t) t->onValueChanged.RemoveListener(id);
    listeners_.clear();
}

}  // namespace game
