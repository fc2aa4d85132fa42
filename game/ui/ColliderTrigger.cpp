/*
 * Makes the object's collider a trigger and passes its contacts to listeners, logging them first
 * if asked. Each enabling switches the collider off and starts a routine that switches it back on
 * after REENABLE_DELAY.
 */
#include "game/ui/ColliderTrigger.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

namespace game {

void ColliderTrigger::Awake() {
    if (engine::Collider* collider = OwnCollider()) collider->isTrigger = true;
}

void ColliderTrigger::OnEnable() {
    engine::Collider* collider = OwnCollider();
    if (!collider) return;
    collider->SetEnabled(false);
    StartRoutine(ReenableCollider());
}

engine::Routine ColliderTrigger::ReenableCollider() {
    co_await engine::Wait(REENABLE_DELAY);
    // Looked up again, since the collider may have gone during the wait.
    if (engine::Collider* collider = OwnCollider()) collider->SetEnabled(true);
}

void ColliderTrigger::OnDisable() {
    // Ends a pending wait, so an earlier enabling cannot cut short the delay of the next one.
    StopAllRoutines();
}

void ColliderTrigger::LogContact(const char* kind, const engine::Collider& other) const {
    if (logCollisions) engine::Log::Info("[" + name() + "] " + kind + " " + other.name());
}

void ColliderTrigger::OnTriggerEnter(engine::Collider& other) {
    LogContact("enter", other);
    onTriggerEnter.Invoke(other);
}

void ColliderTrigger::OnTriggerExit(engine::Collider& other) {
    LogContact("exit", other);
    onTriggerExit.Invoke(other);
}

void ColliderTrigger::OnTriggerStay(engine::Collider& other) {
    LogContact("stay", other);
    onTriggerStay.Invoke(other);
}

}  // namespace game
