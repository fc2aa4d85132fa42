/*
 * Turns the enabling of a component into a delayed action: OnEnable starts a routine that waits
 * once and then raises an event or deactivates the object. The registrations tie field names to
 * members.
 */
#include "game/core/TimedComponents.h"

#include "engine/runtime/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void TimedEvents::OnEnable() {
    // Listeners run before the wait is started, so whatever onStart changes is already in place
    // when the cycle begins.
    onStart.Invoke();
    StartRoutine(Cycle());
}

engine::Routine TimedEvents::Cycle() {
    co_await engine::Wait(duration);
    onFinish.Invoke();
}

void TimedObjectDisabler::OnEnable() {
    StartRoutine(DisableLater());
}

engine::Routine TimedObjectDisabler::DisableLater() {
    co_await engine::Wait(time);
    gameObject()->SetActive(false);
}

CD_REGISTER_COMPONENT(TimedEvents) {
    type.Field("duration", &TimedEvents::duration)
        .Field("onStart", &TimedEvents::onStart)
        .Field("onFinish", &TimedEvents::onFinish);
}

CD_REGISTER_COMPONENT(TimedObjectDisabler) {
    type.Field("time", &TimedObjectDisabler::time);
}

CD_REGISTER_COMPONENT(ObjectEvents) {
    type.Field("onEnabled", &ObjectEvents::onEnabled)
        .Field("onDisabled", &ObjectEvents::onDisabled);
}

}  // namespace game
