/*
 * Passes look and walk input to the character motor and sets its speed boost. Each OnMove call
 * forwards the direction, advances or resets the forward timer, then recomputes the boost from the
 * latched automatic sprint and the held key. OnDisable clears both flags and the timer, so
 * re-enabling starts from a plain walk.
 */
#include "game/vehicles/FPSInputController.h"

#include <cmath>

#include "engine/runtime/World.h"
#include "game/ui/VirtualJoistick.h"

namespace game {

std::function<bool()> FPSInputController::invertedSetting;

void FPSInputController::Awake() {
    FPSmotor.Reset(GetComponent<engine::CharacterMotor>());
    if (!joistick) joistick.Reset(engine::FindFirstObjectOfType<VirtualJoistick>(true));
}

void FPSInputController::OnEnable() {
    if (joistick) joistick->SetEnabled(true);
    // Reads the option again on each enable, which picks up a change made while the component was
    // off.
    OnSettingsClosed();
}

void FPSInputController::OnDisable() {
    if (FPSmotor) {
        FPSmotor->Move(engine::Vector3::zero());
        FPSmotor->speedBoostMultiplier = 1;
    }
    autoSprint_ = false;
    sprintHeld = false;
    timer = 0;
    if (joistick) joistick->SetEnabled(false);
}

void FPSInputController::OnSettingsClosed() {
    Inverted = invertedSetting ? invertedSetting() : false;
}

void FPSInputController::OnDrag(engine::Vector2 delta) {
    if (!FPSmotor) return;
    engine::Vector2 aim = delta * TouchSensMult;
    if (Inverted) aim = aim * -1.0f;
    FPSmotor->Aim(aim);
}

void FPSInputController::OnMove(engine::Vector3 direction) {
    if (!FPSmotor) return;
    // A 2-D stick reports (x, y): y is forward and the motion stays in the ground plane.
    float forward = direction.z;
    float vertical = direction.y;
    // A stick reporting (0.3, 0.8, 0) moves the motor by (0.3, 0, 0.8); a direction that already
    // has z keeps its y as vertical.
    if (direction.z == 0 && direction.y != 0) {
        forward = direction.y;
        vertical = 0;
    }
    FPSmotor->Move({direction.x, vertical, forward});
    // One call outside this forward cone restarts the count, so the sprint needs just over
    // timeToAutosprint seconds of unbroken pushing.
    if (std::fabs(direction.x) < 0.5f && forward > 0.5f)
        timer += engine::Time::deltaTime();
    else
        timer = 0;
    // The sprint ends only when walking ends.
    if (timer > timeToAutosprint) autoSprint_ = true;
    ApplySprint();
}

void FPSInputController::ApplySprint() {
    if (FPSmotor)
        FPSmotor->speedBoostMultiplier = autoSprint_ || sprintHeld ? kSprintMultiplier : 1.0f;
}

}  // namespace game
