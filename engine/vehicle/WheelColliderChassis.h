#pragma once
// VehicleChassis on the shared physics world: the car object's engine::Rigidbody is the body
// (so the car collides with everything else in the scene) and four engine::WheelColliders on
// child objects are its wheels. The physics layer writes the body's pose to the Transform.
// Built only when engine/physics is configured (CD_HAVE_ENGINE_PHYSICS).
#include <memory>

#include "engine/runtime/Object.h"
#include "engine/vehicle/VehicleChassis.h"

namespace engine {

class GameObject;
class Rigidbody;
class WheelCollider;

class WheelColliderChassis : public VehicleChassis {
public:
    // Uses the given body and wheels (FL, FR, RL, RR); the wheels' parameters are set from the
    // handling's wheel setups.
    WheelColliderChassis(Rigidbody* body, WheelCollider* const (&wheels)[kWheelCount],
                         const VehicleHandling& handling);

    // Gives `car` (its origin the centre of the body box) a Rigidbody, a BoxCollider for the body
    // and child objects "FL", "FR", "RL", "RR" with wheel colliders, per the handling.
    static std::unique_ptr<WheelColliderChassis> Build(GameObject* car,
                                                       const VehicleHandling& handling);

    void ConfigureWheel(WheelRole role, const WheelSetup& setup) override;
    void SetWheelInputs(WheelRole role, float motorTorque, float brakeTorque,
                        float steerAngle) override;
    bool asleep() const override;
    bool GetGroundHit(WheelRole role, WheelHit& hit) const override;
    float WheelRpm(WheelRole role) const override;
    void GetWheelPose(WheelRole role, Vector3& position, Quaternion& rotation) const override;

    float mass() const override;
    Vector3 position() const override;
    Quaternion rotation() const override;
    Vector3 velocity() const override;
    Vector3 angularVelocity() const override;
    void SetPose(Vector3 position, Quaternion rotation) override;
    void SetVelocity(Vector3 velocity) override;
    void AddForce(Vector3 force) override;
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint) override;
    void AddAngularAcceleration(Vector3 accel) override;
    bool movesTransform() const override { return true; }

    Rigidbody* body() const { return body_.Get(); }
    WheelCollider* wheel(WheelRole role) const { return wheels_[static_cast<int>(role)].Get(); }

private:
    Ref<Rigidbody> body_;  // the car's components may go first
    Ref<WheelCollider> wheels_[kWheelCount];
    float travel_[kWheelCount] = {};  // the setup's suspension travel
    float camber_[kWheelCount] = {};
    float frontLoad_ = 0.5f;  // share of the weight on the front axle
};

}  // namespace engine
