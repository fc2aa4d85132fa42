/*
 * Chooses on each enable between showing the hint and switching its object off, from a stored flag
 * that MarkViewed sets.
 */
#include "game/world/HelpIndicator.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

bool HelpIndicator::IsViewed() const {
    // A key that was never stored reads as 0, so a new hint counts as not viewed.
    return engine::PlayerPrefs::GetInt(ViewedKey(), 0) == 1;
}

void HelpIndicator::Awake() {
    if (!group) group.Reset(GetComponent<GUIGroup>());
}

void HelpIndicator::OnEnable() {
    if (!group) return;
    if (IsViewed())
        group->gameObject()->SetActive(false);
    else
        group->Show();
}

void HelpIndicator::MarkViewed() {
    if (IsViewed()) return;
    engine::PlayerPrefs::SetInt(ViewedKey(), 1);
    if (group) group->Hide();
}

}  // namespace game
