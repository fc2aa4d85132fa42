#pragma once
// The game-wide "show or hide the interaction buttons" event, in the shape of the global event
// bus: (target, handler) subscriptions on a copy-on-write list, raised in the caller's frame.
// It moves onto the global bus (onInteractiveUIVisible) once that exists.
#include "engine/runtime/Events.h"

namespace game {

struct InteractiveUIEvents {
    static engine::DelegateList<bool>& onInteractiveUIVisible();
    static void SetInteractiveUIVisible(bool visible) { onInteractiveUIVisible().Invoke(visible); }
};

}  // namespace game
