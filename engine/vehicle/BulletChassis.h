#pragma once
// VehicleChassis on a Bullet rigid body and btRaycastVehicle in a given dynamics world.
#include <memory>

#include "engine/vehicle/VehicleChassis.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btRaycastVehicle;

namespace engine {

class BulletChassis : public VehicleChassis {
public:
    // Spawns the body with its centre of mass from the handling; `position` is the body box centre.
    BulletChassis(btDiscreteDynamicsWorld* world, const VehicleHandling& handling, Vector3 position,
                  Quaternion rotation);
    ~BulletChassis() override;

    void ConfigureWheel(WheelRole role, const WheelSetup& setup) override;
    void SetWheelInputs(WheelRole role, float motorTorque, float brakeTorque,
                        float steerAngle) override;
    bool GetGroundHit(WheelRole role, WheelHit& hit) const override;
    float WheelRpm(WheelRole role) const override;
    void GetWheelPose(WheelRole role, Vector3& position, Quaternion& rotation) const override;

    float mass() const override { return mass_; }
    Vector3 position() const override;
    Quaternion rotation() const override;
    Vector3 velocity() const override;
    Vector3 angularVelocity() const override;
    void SetPose(Vector3 position, Quaternion rotation) override;
    void SetVelocity(Vector3 velocity) override;
    void AddForce(Vector3 force) override;
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint) override;
    void AddAngularAcceleration(Vector3 accel) override;

    // Wheel connection to wheel centre when the car stands at rest on level ground.
    static float RestLength(const WheelSetup& w);

    btRigidBody* body() const { return body_; }
    btRaycastVehicle* vehicle() const { return vehicle_.get(); }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    btDiscreteDynamicsWorld* world_;
    btRigidBody* body_ = nullptr;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float mass_;
    float rollInfluence_;
    float frontLoad_;  // share of the weight on the front axle
    float camber_[kWheelCount] = {};
};

}  // namespace engine
