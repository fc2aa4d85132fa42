#include "game/vehicles/PlayerBehaviour.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/EnterExitCar.h"

namespace game {

void PlayerBehaviour::OnEnable() {
    StartRoutine(ScanLoop());
}

void PlayerBehaviour::OnDisable() {
    for (auto& c : shown_)
        if (c) {
            if (auto* thumb = c->GetComponent<InteractiveThumb>()) thumb->Hide();
            onThumbHidden.Invoke(c.Get());
        }
    shown_.clear();
    SetNear(false);
}

void PlayerBehaviour::SetNear(bool near) {
    if (near == near_) return;
    near_ = near;
    onInteractiveNear.Invoke(near);
}

engine::Routine PlayerBehaviour::ScanLoop() {
    for (;;) {
        Scan();
        co_await engine::Wait(UPDATE_TIME);
    }
}

void PlayerBehaviour::Scan() {
    const engine::Vector3 at = transform()->position();
    // Thumbs carry small trigger spheres: the scan must see triggers.
    const auto inRange =
        engine::Physics::OverlapSphere(at, radius, static_cast<uint32_t>(interactiveLayer.value),
                                       engine::QueryTriggerInteraction::Collide);
    auto contains = [&](engine::Collider* c) {
        return std::find(inRange.begin(), inRange.end(), c) != inRange.end();
    };
    // Buttons of objects that left the radius (or were destroyed) go.
    std::erase_if(shown_, [&](const engine::Ref<engine::Collider>& c) {
        if (c && contains(c.Get())) return false;
        if (c) {
            if (auto* thumb = c->GetComponent<InteractiveThumb>()) thumb->Hide();
            onThumbHidden.Invoke(c.Get());
        }
        return true;
    });
    for (engine::Collider* c : inRange) {
        bool known = std::any_of(shown_.begin(), shown_.end(), [c](auto& s) { return s == c; });
        if (known) {
            // Hidden by someone else meanwhile (the in-car screen hides the car's own door
            // buttons as the player steps out): in range, so it shows again.
            if (auto* thumb = c->GetComponent<InteractiveThumb>(); thumb && !thumb->thumbObject)
                thumb->Show();
            continue;
        }
        shown_.emplace_back(c);
        if (auto* thumb = c->GetComponent<InteractiveThumb>()) thumb->Show();
        onThumbShown.Invoke(c);
    }

    SetNear(std::any_of(shown_.begin(), shown_.end(), [](const engine::Ref<engine::Collider>& c) {
        return c && c->GetComponent<InteractiveThumb>();
    }));

    carNear_.Reset();
    carBehaviourNear_.Reset();
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(at, radius * 0.5f, static_cast<uint32_t>(carLayer.value))) {
        // The car of the last collider in the result wins.
        if (auto* car = c->GetComponentInParent<EnterExitCar>()) {
            carNear_.Reset(car);
            carBehaviourNear_.Reset(car->GetComponent<CarBehaviour>());
        }
    }
}

}  // namespace game
