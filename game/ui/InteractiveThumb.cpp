#include "game/ui/InteractiveThumb.h"

#include "engine/runtime/World.h"
#include "game/ui/InteractiveCanvas.h"

#if CD_HAVE_PHYSICS
#include "engine/physics/Collider.h"
#endif

namespace game {

void InteractiveThumb::Awake() {
    isVisible_ = true;
    selfTransform = transform();
    if (attachedObject) attachedObject->AttachThumb(this);
    colliderRadius = 0.1f;
#if CD_HAVE_PHYSICS
    if (auto* sphere = GetComponent<engine::SphereCollider>()) {
        colliderRadius = sphere->radius;
        authoredSphere_ = sphere;
        engine::Destroy(sphere);
    }
#endif
}

void InteractiveThumb::Start() {
    StartRoutine(AddTriggerAfterPhysicsStep());
}

engine::Routine InteractiveThumb::AddTriggerAfterPhysicsStep() {
    co_await engine::NextFixedStep();
#if CD_HAVE_PHYSICS
    // The authored sphere may still be waiting for its end-of-frame destruction; it does not
    // count, or the thumb would be left with no trigger at all.
    auto* existing = GetComponent<engine::SphereCollider>();
    if (!existing || existing == authoredSphere_.Get()) {
        auto* sphere = gameObject()->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = colliderRadius;
    }
#endif
}

void InteractiveThumb::Show() {
    // The canvas found before, while it still shows thumbs; this runs every frame for each
    // button on screen.
    InteractiveCanvas* found =
        canvas && canvas->isActiveAndEnabled() ? canvas.Get() : InteractiveCanvas::FirstEnabled();
    if (!found || found->IsThumbShown(this)) return;
    canvas = found;
    engine::GameObject* created = found->ShowInteractive(this, thumbTemplate);
    if (!created) return;  // the canvas said why
    thumbObject = created;
    created->transform()->SetLocalScale({scale, scale, 0});
    OnThumbCreated(created);
    if (!ignoreCanvasAlpha) SetAlpha(found->interactiveUIAlpha);
    OnVisibleStateChanged(isVisible_);
}

void InteractiveThumb::Hide() {
    if (canvas && canvas->DestroyInteractive(this)) {
        thumbObject.Reset();
        OnThumbDestroyed();
    }
}

void InteractiveThumb::SetVisible(bool visible) {
    isVisible_ = visible;
    OnVisibleStateChanged(visible);
}

void InteractiveThumb::OnVisibleStateChanged(bool visible) {
    if (thumbObject) thumbObject->SetActive(visible);
}

void InteractiveThumb::OnInteract() {
    if (attachedObject) attachedObject->Interact();
}

void DependedInteractiveThumb::Awake() {
    InteractiveThumb::Awake();
    if (dependedObject) dependedObject->AttachDependedThumb(this);
}

}  // namespace game
