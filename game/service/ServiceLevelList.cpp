/*
 * Lays out one level list and turns presses on its top open level into stored unlocks. Build takes
 * a snapshot of the unlocked level, Press hangs a listener on the given event, and the stored
 * value rises only when that event fires.
 */
#include "game/service/ServiceLevelList.h"

namespace game {

const std::vector<ServiceLevelList::Entry>& ServiceLevelList::Build(
    engine::Notification<>& changesApplied, const std::string& carId, LevelKind kind, int options,
    int buttons) {
    changesApplied_ = &changesApplied;
    carId_ = carId;
    kind_ = kind;
    unlocked_ = ServiceOptions::UnlockedLevel(carId, kind);
    entries_.assign(static_cast<size_t>(std::max(buttons, 0)), {});
    registered_.assign(entries_.size(), false);
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        Entry& e = entries_[static_cast<size_t>(i)];
        e.active = i < options;
        // With 4 options, 6 buttons and unlocked_ at 2, buttons 0 to 2 can be pressed, 3 is active
        // but dimmed, and 4 and 5 are inactive.
        e.interactable = e.active && i <= unlocked_;
        e.iconAlpha = i > unlocked_ ? LOCKED_ALPHA : 1.0f;
    }
    return entries_;
}

void ServiceLevelList::Press(int i) {
    if (!changesApplied_ || i < 0 || i >= static_cast<int>(entries_.size())) return;
    if (!entries_[static_cast<size_t>(i)].interactable || registered_[static_cast<size_t>(i)])
        return;
    registered_[static_cast<size_t>(i)] = true;
    // Copies are captured, so a later Build on this list cannot change what a waiting listener
    // compares or stores.
    int u = unlocked_;
    std::string carId = carId_;
    LevelKind kind = kind_;
    listeners_.push_back(changesApplied_->AddListener([i, u, carId, kind] {
        // Another build may have advanced the stored value already; never lower it.
        if (i == u && ServiceOptions::UnlockedLevel(carId, kind) <= u)
            ServiceOptions::SetUnlockedLevel(carId, kind, i + 1);
    }));
}

void ServiceLevelList::DropListeners() {
    if (changesApplied_)
        for (auto id : listeners_) changesApplied_->RemoveListener(id);
    listeners_.clear();
}

}  // namespace game
