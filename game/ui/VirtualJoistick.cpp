#include "game/ui/VirtualJoistick.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/runtime/GameObject.h"

namespace game {

using engine::Vector2;

void VirtualJoistick::OnEnable() {
    canvas = GetComponentInParent<engine::Canvas>(true);
    if (joistick) joistick->gameObject()->SetActive(true);
    if (thumb) thumb->gameObject()->SetActive(true);
}

void VirtualJoistick::OnDisable() {
    if (joistick) joistick->gameObject()->SetActive(false);
    if (thumb) thumb->gameObject()->SetActive(false);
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
    const auto& touches = engine::Input::touches();
    Vector2 half = joistick->size() * 0.5f;
    bool anyTouch = false;
    for (const engine::Touch& touch : touches) {
        // A finger lifted this frame is gone, not a touch to follow.
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) continue;
        anyTouch = true;
        joistickPos = ToPadLocal(touch.position);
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
        Pressed = anyTouch && (localJoistickPos - lastJoistickPos).magnitude() < ScaleFactor() * width;
        lastJoistickPos = localJoistickPos;
        localJoistickPos = Vector2::ClampMagnitude(localJoistickPos, width * 0.5f);
    } else {
        Pressed = isPointDown;
    }
    if (!Pressed) localJoistickPos = lastJoistickPos = {};
    if (thumb) thumb->anchoredPosition = localJoistickPos;
    Vector2 dir = localJoistickPos.normalized();
    onPositionUpdate.Invoke({dir.x, dir.y, 0});
}

}  // namespace game
