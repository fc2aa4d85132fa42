#pragma once
// Things in the world the player can act on. An interactive object owns the action: one
// interaction is a routine (StartInteraction, onInteract, InteractionProcess, FinishInteraction)
// and listeners hear when it starts and finishes. On-screen buttons (thumbs) make it interact.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace game {

class InteractiveThumb;
class DependedInteractiveThumb;

class InteractiveObject : public engine::Component {
public:
    float time = 1;  // seconds of the animated part of an interaction
    engine::Notification<> onInteract;
    std::vector<engine::Ref<InteractiveThumb>> attachedThumbs;

    // Starts one interaction routine. Nothing prevents a second one while one runs: the two
    // run side by side (button thumbs lock their button meanwhile).
    virtual void Interact();
    virtual engine::Routine InteractionProcess();
    virtual void StartInteraction();
    virtual void FinishInteraction();
    virtual bool IsAvailable() { return true; }

    // For binding to UI controls and animations; code calls Interact.
    void DoInteraction() { Interact(); }
    // True only when the thumb was not attached yet / was attached.
    bool AttachThumb(InteractiveThumb* thumb);
    bool DetachThumb(InteractiveThumb* thumb);

    // onInteractionStateChanged(isOnInteraction): true at the start, false at the finish.
    engine::ListenerId AddInteractionStateListener(const engine::Object* owner,
                                                   std::function<void(bool)> listener);
    void RemoveInteractionStateListener(engine::ListenerId id);

    void OnEnable() override {}
    void OnDisable() override;  // stops a running interaction where it is

protected:
    void RaiseInteractionStateChanged(bool isOnInteraction);

private:
    engine::Routine InteractionRoutine();
    engine::Event<bool> onInteractionStateChanged_;
};

// An object on which other thumbs depend for their visibility (things in a trunk, a door).
class DependableInteractiveObject : public InteractiveObject {
public:
    std::vector<engine::Ref<DependedInteractiveThumb>> dependedObjects;

    virtual void AttachDependedThumb(DependedInteractiveThumb* thumb);
    virtual void DetachDependedThumb(DependedInteractiveThumb* thumb);
};

}  // namespace game
