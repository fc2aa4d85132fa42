#pragma once
// The camera the interaction canvas projects thumbs with. A stand-in with a pinhole projection
// onto UI::ScreenSize() until the renderer's camera exists; put it on the object of the camera
// the player looks through.
#include "engine/runtime/Hierarchy.h"

namespace game {

class InteractionCamera : public engine::Component {
public:
    std::string TypeName() const override { return "InteractionCamera"; }

    float fieldOfView = 60;  // vertical, degrees

    // Screen pixels (origin bottom-left) and, in z, the depth along the camera's forward.
    engine::Vector3 WorldToScreenPoint(engine::Vector3 world) const;
};

}  // namespace game
