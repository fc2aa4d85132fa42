#pragma once
// The needles and read-outs of a car's 3-D dashboard: rpm and speed, each a needle turned about
// its local z between minAngle and maxAngle and a text with the whole value. They move only
// while the player controls the car, so a parked car's needles rest where they were.
#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

struct DashboardController {
    engine::Ref<engine::Transform> transform;  // the needle
    float minAngle = 0;
    float maxAngle = 100;
    engine::Ref<engine::Text> text;

    // Sets the needle to `fraction` (clamped to 0..1) of its sweep and the text to `value`.
    void Show(float fraction, float value);
};

class Dashboard : public engine::Component {
public:
    std::string TypeName() const override { return "Dashboard"; }

    using Controller = DashboardController;
    Controller rpm;
    Controller speed;
    engine::Ref<engine::VehicleController> car;

    void Awake() override;
    void LateUpdate() override;  // after the frame's updates
};

}  // namespace game
