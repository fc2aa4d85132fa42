#pragma once
// The narrow physics interface the car controller drives: one rigid body with four raycast
// wheels. BulletChassis implements it on btRaycastVehicle; a WheelCollider-based adapter can
// replace it without touching the controller.
#include "engine/runtime/Math.h"
#include "engine/vehicle/VehicleHandling.h"

namespace engine {

enum class WheelRole : int { FL = 0, FR = 1, RL = 2, RR = 3 };
constexpr int kWheelCount = 4;

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    float compression = 0.0f;  // 0 fully extended .. 1 fully compressed
    float suspensionForce = 0.0f;
    float sidewaysSlip = 0.0f;  // 1 = gripping, below 1 = sliding
};

class VehicleChassis {
public:
    virtual ~VehicleChassis() = default;

    virtual void ConfigureWheel(WheelRole role, const WheelSetup& setup) = 0;
    // motor and brake in N·m at the wheel, steer in degrees (positive right).
    virtual void SetWheelInputs(WheelRole role, float motorTorque, float brakeTorque,
                                float steerAngle) = 0;
    virtual bool GetGroundHit(WheelRole role, WheelHit& hit) const = 0;
    virtual float WheelRpm(WheelRole role) const = 0;
    virtual void GetWheelPose(WheelRole role, Vector3& position, Quaternion& rotation) const = 0;

    virtual float mass() const = 0;
    virtual Vector3 position() const = 0;  // centre of mass
    virtual Quaternion rotation() const = 0;
    virtual Vector3 velocity() const = 0;
    virtual Vector3 angularVelocity() const = 0;
    virtual void SetPose(Vector3 position, Quaternion rotation) = 0;
    virtual void SetVelocity(Vector3 velocity) = 0;
    virtual void AddForce(Vector3 force) = 0;
    virtual void AddForceAtPosition(Vector3 force, Vector3 worldPoint) = 0;
    virtual void AddAngularAcceleration(Vector3 accel) = 0;
    // True when the physics layer writes the body's pose to the car's Transform itself (the
    // controller must then never set it, which would teleport the body).
    virtual bool movesTransform() const { return false; }
    // True while the physics layer has put the body to sleep (at rest, casting no wheel rays).
    virtual bool asleep() const { return false; }
};

}  // namespace engine
