/*
 * Keeps the colliders of the player's current car that are in the trigger, raising the arrival
 * events for the first and the leaving events after the last. Entering adds to inside_; exits and
 * the per-frame Update both shrink it through Forget.
 */
#include "game/service/CurrentCarArea.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "game/service/ServiceWorld.h"
#ifdef CD_HAVE_ENGINE_PHYSICS
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#endif

namespace game {

bool CurrentCarArea::IsCurrentCar([[maybe_unused]] engine::Collider& other) {
#ifdef CD_HAVE_ENGINE_PHYSICS
    engine::GameObject* car = ServiceWorld::currentCar ? ServiceWorld::currentCar() : nullptr;
    if (!car) return false;
    engine::Rigidbody* body = other.attachedRigidbody();
    engine::Transform* owner = body ? body->transform() : other.transform();
    return owner == car->transform() || owner->IsChildOf(car->transform());
#else
    return false;
#endif
}

void CurrentCarArea::OnTriggerEnter(engine::Collider& other) {
    if (!IsCurrentCar(other)) return;
    for (auto& c : inside_)
        if (c.Get() == &other) return;
    inside_.emplace_back(&other);
    // Two colliders entering in turn give one arrival: the second finds a size of 2 and returns.
    if (inside_.size() > 1) return;
    onCarInside.Invoke(true);
    onCarEntered.Invoke();
}

void CurrentCarArea::OnTriggerExit(engine::Collider& other) {
    // Not checked against the current car: a collider once counted must go even if the player's
    // car has changed since.
    Forget(&other);
}

void CurrentCarArea::Forget(engine::Collider* collider) {
    // Without this, the exit of a collider never counted, such as a traffic car's, would raise the
    // leaving events for an empty area.
    if (inside_.empty()) return;
    std::erase_if(inside_, [collider](const engine::Ref<engine::Collider>& c) {
        return !c || c.Get() == collider;
    });
    if (!inside_.empty()) return;
    onCarInside.Invoke(false);
    onCarLeft.Invoke();
}

void CurrentCarArea::Update() {
    // A destroyed collider sends no exit: forget it here.
    if (!inside_.empty()) Forget(nullptr);
}

void CurrentCarArea::OnDisable() {
    inside_.clear();
}

}  // namespace game
