#pragma once
// The on-screen stick of the walking player: a pad with a knob that follows the finger (or the
// held mouse button) nearest to it, raising the knob's direction every frame. With
// useKeyboardInputInEditor the knob follows the keys and the gamepad stick while no pointer
// holds it, so every device moves the player through this one stick.
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

class VirtualJoistick : public engine::Component {
public:
    std::string TypeName() const override { return "VirtualJoistick"; }

    engine::Ref<engine::RectTransform> joistick;             // the pad
    engine::Ref<engine::RectTransform> thumb;                // the knob, a child of the pad
    engine::Notification<engine::Vector3> onPositionUpdate;  // unit (x, y, 0), zero at rest
    bool useKeyboardInputInEditor = false;
    // The keys' and gamepad's direction (x right, y forward): the scripted "move-x"/"move-y"
    // axes when held, else "Horizontal"/"Vertical".
    static engine::Vector2 DeviceDirection();
    engine::Ref<engine::Canvas> canvas;
    bool Pressed = false;
    bool lastPressed = false;
    engine::Vector2 localJoistickPos, lastJoistickPos, joistickPos;
    bool isPointDown = false;
    float clotherPointDistance = 0;
    float distance = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowPad(bool shown);
    engine::Vector2 ToPadLocal(engine::Vector2 screen) const;
    float ScaleFactor() const;
};

}  // namespace game
