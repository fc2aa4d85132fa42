#pragma once
// An on-screen button placed in the world near an interactive object. While the player is near
// (the interactor calls Show / Hide), the thumb's button exists on the InteractiveCanvas, kept
// over the thumb's world position; pressing it makes the attached object interact.
//
// The thumb carries a sphere trigger on a layer the interactor scans: the authored sphere's
// radius is kept, the sphere itself is rebuilt as a trigger after the first physics step.
#include "engine/runtime/Hierarchy.h"
#include "engine/scene/TemplateRef.h"
#include "game/ui/InteractiveObject.h"

namespace game {

class InteractiveCanvas;

class InteractiveThumb : public engine::Component {
public:
    engine::TemplateRef thumbTemplate;  // empty: the canvas default
    bool ignoreCanvasAlpha = false;
    engine::Ref<InteractiveObject> attachedObject;
    float scale = 1;
    engine::Ref<engine::Transform> selfTransform;  // world anchor of the button
    engine::Ref<InteractiveCanvas> canvas;
    engine::Ref<engine::GameObject> thumbObject;  // the button while shown
    float colliderRadius = 0.1f;

    bool IsVisible() const { return isVisible_; }

    void Awake() override;
    void OnEnable() override {}
    void Start() override;
    void OnDisable() override {}

    virtual void OnInteract();
    virtual void OnVisibleStateChanged(bool visible);
    virtual void OnThumbCreated(engine::GameObject* createdThumb) = 0;
    virtual void OnThumbDestroyed() = 0;
    virtual void SetAlpha(float /*alpha*/) {}

    void Show();
    void Hide();
    void SetVisible(bool visible);

private:
    engine::Routine AddTriggerAfterPhysicsStep();
    bool isVisible_ = true;
    engine::Ref<engine::Component> authoredSphere_;
};

// A thumb whose visibility follows a DependableInteractiveObject (inside a trunk, behind a door).
class DependedInteractiveThumb : public InteractiveThumb {
public:
    engine::Ref<DependableInteractiveObject> dependedObject;

    void Awake() override;
};

}  // namespace game
