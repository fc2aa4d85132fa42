#pragma once
// A delayed action run as a routine of its owner: cancelled when the owner is disabled or
// destroyed first; waits in game time, so it stands still while the game is paused.
#include <functional>

#include "engine/runtime/Component.h"

namespace game {

struct DelayUtility {
    // Returns the routine id (0 when the owner cannot run routines: nothing will happen).
    static engine::RoutineId Do(engine::Component* root, std::function<void()> action, float delay);
};

}  // namespace game
