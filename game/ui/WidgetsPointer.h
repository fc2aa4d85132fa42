#pragma once
// On-screen controls driven by a held pointer (a finger or the mouse's left button):
//  - DragArea: a surface that reports how far the pointer that pressed it moved each frame
//    (drag-to-look on foot, drag-to-orbit in the car);
//  - HoldButton: a pedal or arrow that is on while held (throttle, brake, steering).
// Both need a raycast-target graphic on their object to be pressed.
#include "engine/runtime/Events.h"
#include "engine/ui/Selectable.h"

namespace game {

class DragArea : public engine::Selectable {
public:
    std::string TypeName() const override { return "DragArea"; }

    // Movement since the last report, in reference-canvas units (screen pixels divided by
    // the canvas scale), so a drag turns as far on every window size.
    engine::Notification<engine::Vector2> onDrag;
    bool dragging() const { return dragging_; }

    void OnPointerDown(engine::Vector2 position) override;
    void OnPointerDrag(engine::Vector2 position) override;
    void OnPointerUp(engine::Vector2 position) override;
    void OnDisable() override { dragging_ = false; }

private:
    float Scale() const;
    engine::Vector2 last_;
    bool dragging_ = false;
};

class HoldButton : public engine::Selectable {
public:
    std::string TypeName() const override { return "HoldButton"; }

    float value = 1;  // reported while held (0 when released)
    engine::Notification<bool> onHeldChanged;
    engine::Notification<float> onValueChanged;

    bool held() const { return held_; }
    // Holds or releases from code, as a pointer would.
    void SetHeld(bool held);

    void OnPointerDown(engine::Vector2) override { SetHeld(true); }
    void OnPointerUp(engine::Vector2) override { SetHeld(false); }
    // A control that goes away lets go: the UI stops sending it the pointer.
    void OnDisable() override { SetHeld(false); }

private:
    bool held_ = false;
};

}  // namespace game
