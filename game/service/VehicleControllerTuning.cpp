/*
 * Passes tuning values to the engine's vehicle controller. Each method looks the controller up
 * again and does nothing once it is gone. Wheel values take two steps: they are written into the
 * wheels' setups, then ApplyWheelSetup is called once for the whole change.
 */
#include "game/service/VehicleControllerTuning.h"

#ifdef CD_HAVE_ENGINE_VEHICLE
namespace game {

using engine::WheelRole;

void VehicleControllerTuning::SetEngine(float torque, float maxSpeed) {
    if (auto* c = controller_.Get()) {
        c->SetEngineTorque(torque);
        c->SetTopSpeed(maxSpeed);
    }
}

void VehicleControllerTuning::SetBrakeTorque(float torque) {
    if (auto* c = controller_.Get()) c->SetBrakeTorque(torque);
}

void VehicleControllerTuning::SetAntiRoll(float frontHorizontal, float rearHorizontal,
                                          float vertical) {
    if (auto* c = controller_.Get()) c->SetAntiRoll(frontHorizontal, rearHorizontal, vertical);
}

void VehicleControllerTuning::SetSuspensionDistance(WheelAxle axle, float distance) {
    auto* c = controller_.Get();
    if (!c) return;
    bool front = axle == WheelAxle::Front;
    // Front writes FL and FR, the other axle RL and RR.
    c->wheel(front ? WheelRole::FL : WheelRole::RL).suspensionDistance = distance;
    c->wheel(front ? WheelRole::FR : WheelRole::RR).suspensionDistance = distance;
    c->ApplyWheelSetup();
}

void VehicleControllerTuning::SetSpringAndDamper(float spring, float damper) {
    auto* c = controller_.Get();
    if (!c) return;
    // The cast below needs the WheelRole values to run from 0 to kWheelCount - 1.
    for (int i = 0; i < engine::kWheelCount; ++i) {
        // A reference, so the writes reach the controller's own setup and the wheel's other
        // settings stay as they were.
        engine::WheelSetup& w = c->wheel(static_cast<WheelRole>(i));
        w.spring = spring;
        w.damper = damper;
    }
    c->ApplyWheelSetup();
}

void VehicleControllerTuning::SetCamber(float camber) {
    auto* c = controller_.Get();
    if (!c) return;
    for (int i = 0; i < engine::kWheelCount; ++i)
        c->wheel(static_cast<WheelRole>(i)).camber = camber;
    c->ApplyWheelSetup();
}

}  // namespace game
#endif
