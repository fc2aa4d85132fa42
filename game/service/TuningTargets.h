#pragma once
// What the tuning controller changes on a car besides its materials and wheel models. A car's
// vehicle controller and its openable parts implement these (VehicleControllerTuning adapts the
// engine's VehicleController), so the controller needs no knowledge of how they work.
#include "engine/runtime/Math.h"

namespace game {

enum class WheelAxle { Front, Rear };

class VehicleTuningTarget {
public:
    virtual ~VehicleTuningTarget() = default;
    // Peak engine torque and top speed (km/h); the torque curve is rebuilt around the torque.
    virtual void SetEngine(float torque, float maxSpeed) = 0;
    virtual void SetBrakeTorque(float torque) = 0;
    virtual void SetAntiRoll(float frontHorizontal, float rearHorizontal, float vertical) = 0;
    // Suspension travel (m) of both wheels of one axle.
    virtual void SetSuspensionDistance(WheelAxle axle, float distance) = 0;
    // Spring and damper of every wheel, each keeping its spring target position.
    virtual void SetSpringAndDamper(float spring, float damper) = 0;
    virtual void SetCamber(float camber) = 0;
};

enum class TunablePartType { DOOR_FL, DOOR_FR, OTHER };

// An openable part of the car (door, trunk, hood) whose opening pose tuning may change.
class TunableCarPart {
public:
    virtual ~TunableCarPart() = default;
    virtual TunablePartType TuningPartType() const = 0;
    // Closed at once; not opened.
    virtual void ResetPart() = 0;
    virtual engine::Vector3 ClosedLocalPosition() const = 0;
    virtual engine::Vector3 ClosedLocalEulerAngles() const = 0;
    virtual void SetOpeningPose(bool move, bool rotate, engine::Vector3 targetLocalPosition,
                                engine::Vector3 targetLocalEulerAngles) = 0;
};

}  // namespace game
