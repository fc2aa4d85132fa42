#pragma once
// Feeds the player's keys and axes, walking or driving, beside the on-screen controls. What
// each action reads is the binding table (InputBindings.h): scripted runs hold "move-x",
// "move-y", "look-x", "look-y", "throttle", "brake", "steer", "handbrake"; the desktop front
// end feeds "Horizontal", "Vertical", "Mouse X/Y", "Throttle", "Brake" and the keys:
//   on foot  E get in, F interact, LeftShift (pad: left stick press, "H") sprint,
//            Space swings the weapon in hand;
//   in car   E get out, F driver's door, H horn, L lights, Q/R indicators, Z hazards,
//            C camera, LeftShift / PageUp shift up, LeftControl / PageDown shift down.
// In the car everything the car is asked goes as one CarControls through its VehicleDriver.
// Walking goes through the on-screen joystick when the scene has one (it follows the keys and
// sticks while no finger holds it), so there is one stick whatever the device. Driving adds the
// dashboard's on-screen pedals and arrows to the keys and sticks.
//
// E is never lost while a door swings: with the driver's door closed it opens the door, and a
// press during the swing (or in mid-air) waits up to kQueueSeconds for the way in or out.
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine {
class VehicleController;
}

namespace game {

class GameController;
class FPSInputController;

class PlayerInput : public engine::Component {
public:
    std::string TypeName() const override { return "PlayerInput"; }

    static constexpr float kQueueSeconds = 3.0f;

    float lookSpeed = 120.0f;  // aim units per second at full stick

    void Update() override;
    void OnDisable() override { pendingSeconds_ = 0; }

    // The one per scene (the GameController's object carries it, or it adds itself).
    static PlayerInput* Ensure(engine::GameObject* host);

    // What E does now: get in or out at once, or open the driver's door and wait for it.
    void RequestEnterOrExit();
    bool enterOrExitPending() const { return pendingSeconds_ > 0; }

private:
    void Drive(GameController& gc, engine::VehicleController& car);
    void Walk(GameController& gc, FPSInputController& fps);
    // True when the way in or out was taken (or nothing is left to wait for).
    bool TryEnterOrExit();

    engine::Vector3 lastMove_;
    bool driving_ = false;
    float pendingSeconds_ = 0;
    bool doorOpenedForRequest_ = false;  // the request swung the driver's door open once
};

}  // namespace game
