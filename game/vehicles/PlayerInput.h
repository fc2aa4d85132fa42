#pragma once
// Feeds named input axes and keys to the player, walking or driving. Scripted runs hold
// "move-x", "move-y", "look-x", "look-y", "throttle", "brake", "steer", "handbrake"; the desktop
// front end feeds "Horizontal", "Vertical", "Mouse X/Y", "Throttle", "Brake" and the keys
// E (enter/exit), F (interact), H (horn), L (lights), Q/R (indicators), Z (hazards), C (camera).
// The on-screen controls keep working because a stick is only passed on when its value changes.
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

class PlayerInput : public engine::Component {
public:
    std::string TypeName() const override { return "PlayerInput"; }

    float lookSpeed = 120.0f;  // aim units per second at full stick

    void Update() override;

    // The one per scene (the GameController's object carries it, or it adds itself).
    static PlayerInput* Ensure(engine::GameObject* host);

private:
    engine::Vector3 lastMove_;
    bool driving_ = false;
};

}  // namespace game
