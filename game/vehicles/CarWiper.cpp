/*
 * Wipes in one looping routine steered by two flags: isActive_ is the wish to keep wiping,
 * sweeping_ tells that the loop is still alive. Interact() flips the wish and starts Run() only
 * when no loop is alive, so switching off and on again within a sweep carries on with the same
 * loop.
 */
#include "game/vehicles/CarWiper.h"

#include "engine/runtime/World.h"

namespace game {

void CarWiper::Interact() {
    if (isActive_) {
        isActive_ = false;  // the sweep in progress completes and the wiper comes to rest
        return;
    }
    isActive_ = true;
    if (!sweeping_) StartRoutine(Run());
}

void CarWiper::OnDisable() {
    isActive_ = false;
    sweeping_ = false;
    transform()->SetLocalEulerAngles(restEuler);
}

engine::Routine CarWiper::Swing(engine::Vector3 from, engine::Vector3 to) {
    float t = 0;
    while (t < sweepTime) {
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
        const float k = sweepTime > 0 ? t / sweepTime : 1.0f;
        transform()->SetLocalRotation(engine::Quaternion::Slerp(engine::Quaternion::Euler(from),
                                                                engine::Quaternion::Euler(to), k));
    }
    // The last frame seldom lands exactly on sweepTime, so the end pose is set outright; with a
    // sweepTime of 0 this is the whole move.
    transform()->SetLocalEulerAngles(to);
}

engine::Routine CarWiper::Run() {
    sweeping_ = true;
    while (isActive_) {
        co_await Swing(restEuler, openedEuler);
        co_await Swing(openedEuler, restEuler);
        if (!isActive_) break;
        co_await engine::Wait(cycleDelay);
    }
    sweeping_ = false;
}

}  // namespace game
