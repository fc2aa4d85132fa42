#pragma once
// A trigger volume that relays enter, exit and stay contacts of its object's collider to
// listeners (mission triggers, pickups, water, automatic doors build on it). Each time it is
// enabled the collider is switched off for a second, so a trigger enabled around something
// already inside reports it afresh.
#include "engine/physics/Collider.h"
#include "engine/runtime/Events.h"

namespace game {

class ColliderTrigger : public engine::Component {
public:
    std::string TypeName() const override { return "ColliderTrigger"; }

    static constexpr float REENABLE_DELAY = 1.0f;

    engine::Event<engine::Collider&> onTriggerEnter;
    engine::Event<engine::Collider&> onTriggerExit;
    engine::Event<engine::Collider&> onTriggerStay;
    bool logCollisions = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

protected:
    engine::Collider* OwnCollider() const { return GetComponent<engine::Collider>(); }

private:
    void LogContact(const char* kind, const engine::Collider& other) const;
    engine::Routine ReenableCollider();
};

}  // namespace game
