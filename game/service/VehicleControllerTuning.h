#pragma once
// Tuning applied to the engine's car controller (built when engine/vehicle is part of the build).
#ifdef CD_HAVE_ENGINE_VEHICLE
#include "engine/runtime/Object.h"
#include "engine/vehicle/VehicleController.h"
#include "game/service/TuningTargets.h"

namespace game {

class VehicleControllerTuning : public VehicleTuningTarget {
public:
    explicit VehicleControllerTuning(engine::VehicleController* controller)
        : controller_(controller) {}

    void SetEngine(float torque, float maxSpeed) override;
    void SetBrakeTorque(float torque) override;
    void SetAntiRoll(float frontHorizontal, float rearHorizontal, float vertical) override;
    void SetSuspensionDistance(WheelAxle axle, float distance) override;
    void SetSpringAndDamper(float spring, float damper) override;
    void SetCamber(float camber) override;

private:
    engine::Ref<engine::VehicleController> controller_;  // the car may go before its tuning
};

}  // namespace game
#endif
