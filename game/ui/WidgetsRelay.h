/*
 * Passes engine callbacks on through notifications, so other objects can react without being
 * components on the same object. The visibility relay also keeps the latest state for polling,
 * while the trigger relay keeps none and forwards each contact as it comes.
 */
#pragma once
// Relays of engine events to scene-bound listeners: render visibility and trigger contacts.
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace game {

class RenderVisibility : public engine::Component {
public:
    std::string TypeName() const override { return "RenderVisibility"; }

    engine::Notification<bool> onVisibilityChanged;
    engine::Ref<engine::Component> self;  // the renderer on this object

    bool IsVisible() const { return visible_; }

    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    // False until the first OnBecameVisible arrives.
    bool visible_ = false;
};

class ColliderEventTrigger : public engine::Component {
public:
    std::string TypeName() const override { return "ColliderEventTrigger"; }

    engine::Notification<engine::Collider*> onEnter;
    engine::Notification<engine::Collider*> onStay;
    engine::Notification<engine::Collider*> onExit;

    // The pointer is the address of the engine's reference, so listeners never receive null.
    void OnTriggerEnter(engine::Collider& other) override { onEnter.Invoke(&other); }
    void OnTriggerStay(engine::Collider& other) override { onStay.Invoke(&other); }
    void OnTriggerExit(engine::Collider& other) override { onExit.Invoke(&other); }
};

}  // namespace game
