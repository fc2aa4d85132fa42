#pragma once
// A trigger area that reports the player's current car only: the car service's forecourt
// (opens the door) and its bay (starts the service). Each collider of the car counts on its
// own, so the car has left only when the last of them has; a traffic car or the walking player
// in the area does nothing.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace engine {
class Collider;
}

namespace game {

class CurrentCarArea : public engine::Component {
public:
    std::string TypeName() const override { return "CurrentCarArea"; }

    engine::Notification<bool> onCarInside;  // true on arrival, false when it has left
    engine::Notification<> onCarEntered;
    engine::Notification<> onCarLeft;

    bool CarInside() const { return !inside_.empty(); }

    // Whether the collider belongs to the player's current car (its body or a child of it).
    static bool IsCurrentCar(engine::Collider& other);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;
    void OnDisable() override;

private:
    void Forget(engine::Collider* collider);

    std::vector<engine::Ref<engine::Collider>> inside_;
};

}  // namespace game
