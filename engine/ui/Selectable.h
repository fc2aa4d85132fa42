#pragma once
// Controls the player can press. A Selectable is interactable when its own flag is set and every
// canvas group above it allows interaction. The event system drives the pointer hooks.
#include "engine/runtime/Events.h"
#include "engine/runtime/Hierarchy.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    // Own flag and the canvas groups above; says nothing about being active or shown.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }

    // Pointer hooks (screen pixels), called only while active, enabled and interactable.
    virtual void OnPointerDown(Vector2 /*position*/) {}
    virtual void OnPointerDrag(Vector2 /*position*/) {}
    virtual void OnPointerUp(Vector2 /*position*/) {}
    // Down and up on this control.
    virtual void OnPointerClick() {}
};

class Button : public Selectable {
public:
    std::string TypeName() const override { return "Button"; }

    Notification<> onClick;

    // Clicks the button from code, as a pointer would: nothing when it is not active, enabled
    // and interactable.
    void Press();
    void OnPointerClick() override { Press(); }
};

}  // namespace engine
