/*
 * Turns trigger enter and exit into Interact calls on the listed doors.
 */
#include "game/ui/InteractiveTransformOpener.h"

namespace game {

void InteractiveTransformOpener::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    if (mask.Contains(other.gameObject()->layer())) InteractWhere(false);
}

void InteractiveTransformOpener::OnTriggerExit(engine::Collider& other) {
    ColliderTrigger::OnTriggerExit(other);
    if (mask.Contains(other.gameObject()->layer())) InteractWhere(true);
}

void InteractiveTransformOpener::InteractWhere(bool opened) {
    // IsOpened flips at the start of an interaction, so a door still swinging counts by the pose
    // it is heading for.
    for (auto& door : transforms)
        if (door && door->IsOpened() == opened) door->Interact();
}

}  // namespace game
