#pragma once
// Feeds the engine's named input axes to the player: walking ("move-x", "move-y", "look-x",
// "look-y") or driving ("throttle", "brake", "steer", "handbrake"), whichever he is doing. The
// desktop front end and scripted runs drive these axes; the on-screen controls keep working
// because a stick is only passed on when its value changes.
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
