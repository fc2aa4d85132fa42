#pragma once
// Routes for AI-driven cars: an ordered list of points with the distance at which a point
// counts as passed (WaypointsContainer), and trigger zones that ask for a speed (AIBrakeZone).
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

namespace game {

class WaypointsContainer : public engine::Component {
public:
    std::string TypeName() const override { return "WaypointsContainer"; }

    std::vector<engine::Ref<engine::Transform>> waypoints;
    float passDistance = 6.0f;  // metres
};

class AIBrakeZone : public engine::Component {
public:
    std::string TypeName() const override { return "AIBrakeZone"; }

    float targetSpeed = 40.0f;  // km/h
};

}  // namespace game
