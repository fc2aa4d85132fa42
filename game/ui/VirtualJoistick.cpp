#include "game/ui/VirtualJoistick.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"

namespace game {

using engine::Vector2;

Vector2 VirtualJoistick::DeviceDirection() {
    auto axis = [](const char* scripted, const char* device) {
        float v = engine::Input::GetAxis(scripted);
        return v != 0 ? v : engine::Input::GetAxis(device);
    };
    return {axis("move-x", "Horizontal"), axis("move-y", "Vertical")};
}

void VirtualJoistick::OnEnable() {
    canvas = GetComponentInParent<engine::Canvas>(true);
    ShowPad(true);
}

// The pad may be this object itself: it must never switch itself off, or it would stay off
// when its screen comes back (after the player's first drive).
void VirtualJoistick::ShowPad(bool shown) {
    if (joistick && joistick->gameObject() != gameObject())
        joistick->gameObject()->SetActive(shown);
    if (thumb && thumb->gameObject() != gameObject()) thumb->gameObject()->SetActive(shown);
}

void VirtualJoistick::OnDisable() {
    ShowPad(false);
}

float VirtualJoistick::ScaleFactor() const {
    float s = canvas ? canvas->scaleFactor() : 1;
    return s > 0 ? s : 1;
}

Vector2 VirtualJoistick::ToPadLocal(Vector2 screen) const {
    return (screen - joistick->ScreenRect().center()) / ScaleFactor();
}

void VirtualJoistick::Update() {
    if (!joistick) return;
    lastPressed = Pressed;
    isPointDown = false;
    float closest = std::numeric_limits<float>::max();
    Vector2 half = joistick->size() * 0.5f;
    bool anyTouch = false;
    for (const engine::Pointer& pointer : engine::Input::State().pointers()) {
        // A finger lifted (or the mouse button released) is gone, not a touch to follow.
        if (!pointer.held) continue;
        anyTouch = true;
        joistickPos = ToPadLocal(pointer.position);
        if (Pressed) {
            float d = (localJoistickPos - joistickPos).magnitude();
            distance = d;
            if (d < closest) {
                closest = d;
                localJoistickPos = joistickPos;
            }
        } else if (std::fabs(joistickPos.x) <= half.x && std::fabs(joistickPos.y) <= half.y) {
            isPointDown = true;
            localJoistickPos = joistickPos;
            break;
        }
    }
    clotherPointDistance = closest;
    float width = joistick->size().x;
    if (Pressed) {
        // A jump further than the pad is wide means that finger lifted and another is down.
        Pressed =
            anyTouch && (localJoistickPos - lastJoistickPos).magnitude() < ScaleFactor() * width;
        lastJoistickPos = localJoistickPos;
        localJoistickPos = Vector2::ClampMagnitude(localJoistickPos, width * 0.5f);
    } else {
        Pressed = isPointDown;
    }
    if (!Pressed) localJoistickPos = lastJoistickPos = {};
    Vector2 dir = localJoistickPos.normalized();
    if (!Pressed && useKeyboardInputInEditor) {
        // Keys and sticks keep their analog size (a half-tilted stick walks slowly).
        dir = Vector2::ClampMagnitude(DeviceDirection(), 1.0f);
        localJoistickPos = dir * (width * 0.5f);
    }
    if (thumb) thumb->anchoredPosition = localJoistickPos;
    onPositionUpdate.Invoke({dir.x, dir.y, 0});
}

}  // namespace game
