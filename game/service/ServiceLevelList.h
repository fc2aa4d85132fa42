#pragma once
// The level lists of a service screen (engine, suspension, brakes): levels 0 to the stored
// unlocked value u may be chosen, higher ones are dimmed. Pressing the highest unlocked level
// and then applying successfully during the same build raises u by one. Listeners on the
// station's onChangesApplied belong to one build and are dropped with it.
#include <string>
#include <vector>

#include "engine/runtime/Events.h"
#include "game/service/ServiceOptions.h"

namespace game {

class ServiceLevelList {
public:
    static constexpr float LOCKED_ALPHA = 0.3f;

    struct Entry {
        bool active = false;        // there is an option for this button
        bool interactable = false;  // i <= u
        float iconAlpha = 1;        // LOCKED_ALPHA above u
    };

    // Reads u once and lays out `buttons` buttons for `options` options.
    const std::vector<Entry>& Build(engine::Notification<>& changesApplied,
                                    const std::string& carId, LevelKind kind, int options,
                                    int buttons);
    // A click on button i: registers (once per button of this build) the unlock listener.
    void Press(int i);
    // Drops every listener this list added (screen shown, hidden, category left).
    void DropListeners();

    int unlocked() const { return unlocked_; }
    const std::vector<Entry>& entries() const { return entries_; }

    ~ServiceLevelList() { DropListeners(); }

private:
    engine::Notification<>* changesApplied_ = nullptr;
    std::string carId_;
    LevelKind kind_ = LevelKind::Engine;
    int unlocked_ = 1;
    std::vector<Entry> entries_;
    std::vector<bool> registered_;
    std::vector<engine::ListenerId> listeners_;
};

}  // namespace game
