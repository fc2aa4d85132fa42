/*
 * Turns pointer events into drag distances and a held state. A drag area remembers the last
 * position and reports differences from it, while a hold button reports only real changes of
 * state.
 */
#include "game/ui/WidgetsPointer.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace game {

float DragArea::Scale() const {
    auto* canvas = GetComponentInParent<engine::Canvas>(true);
    float s = canvas ? canvas->scaleFactor() : 1.0f;
    // Guards the division in OnPointerDrag against a zero or negative scale.
    return s > 0 ? s : 1.0f;
}

void DragArea::OnPointerDown(engine::Vector2 position) {
    last_ = position;
    dragging_ = true;
}

void DragArea::OnPointerDrag(engine::Vector2 position) {
    // A drag without a press starts here, so its first delta is zero and nothing is reported.
    if (!dragging_) OnPointerDown(position);
    // 30 pixels at scale 1.5 are reported as 20 units.
    engine::Vector2 delta = (position - last_) / Scale();
    last_ = position;
    if (delta.x != 0 || delta.y != 0) onDrag.Invoke(delta);
}

void DragArea::OnPointerUp(engine::Vector2 position) {
    if (dragging_) OnPointerDrag(position);
    dragging_ = false;
}

void HoldButton::SetHeld(bool held) {
    // Releasing twice, say by pointer and then by disabling, notifies once.
    if (held == held_) return;
    held_ = held;
    onHeldChanged.Invoke(held_);
    onValueChanged.Invoke(held_ ? value : 0.0f);
}

CD_REGISTER_COMPONENT(DragArea) {
    type.Base<engine::Selectable>().Field("onDrag", &DragArea::onDrag);
}

CD_REGISTER_COMPONENT(HoldButton) {
    type.Base<engine::Selectable>()
        .Field("value", &HoldButton::value)
        .Field("onHeldChanged", &HoldButton::onHeldChanged)
        .Field("onValueChanged", &HoldButton::onValueChanged);
}

}  // namespace game
