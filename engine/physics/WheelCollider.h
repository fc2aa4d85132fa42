#pragma once
// Raycast wheels for any rigid body (cars, trailers). The first wheel of a body creates a
// btRaycastVehicle for it; every wheel below that body joins it.
//
// Geometry: the wheel's suspension hangs from the collider's position (transform + center)
// along the wheel's local down axis. The wheel centre sits `suspensionLength` below it, at
// most `suspensionDistance`. The spring pushes with spring * (rest - length) newtons, where
// rest = suspensionDistance * (1 - targetPosition), plus damper * compression speed; when the
// ground is farther than rest the wheel is in the air. The wheel rolls about its local x axis;
// its forward is its local z.
//
// Inputs (read every step): motorTorque and brakeTorque in N·m at the wheel, steerAngle in
// degrees about the wheel's up axis (positive turns right). Friction: Bullet grips with one
// coefficient per wheel, sidewaysFriction.extremumValue * stiffness; forwardFriction.stiffness
// scales the drive and brake forces (0 = no traction).
#include <memory>
#include <vector>

#include "engine/runtime/Hierarchy.h"

class btDiscreteDynamicsWorld;
class btRaycastVehicle;

namespace engine {

class Collider;
class Rigidbody;

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

class WheelCollider : public Component {
public:
    // What the wheel stands on after the last step.
    struct WheelHit {
        Vector3 point;
        Vector3 normal;
        Vector3 forwardDir;
        Vector3 sidewaysDir;
        float force = 0;         // suspension force, newtons
        float forwardSlip = 0;   // 0 gripping .. 1 sliding; positive under drive, negative braking
        float sidewaysSlip = 0;  // lateral speed over forward speed at the contact (right +)
        Collider* collider = nullptr;  // valid until the next step
    };

    ~WheelCollider() override;
    std::string TypeName() const override { return "WheelCollider"; }

    Vector3 center;
    float radius = 0.5f;
    float mass = 20.0f;
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N·s/m
    float targetPosition = 0.5f;  // 0..1 along the travel, 0 fully extended
    float rollInfluence = 1.0f;   // below 1 lifts the roll torque of side forces (anti-flip)
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Current length of the suspension (metres from the hang point to the wheel centre).
    float suspensionLength() const { return suspensionLength_; }
    // World pose of the wheel: position of its centre; rotation = the wheel's own rotation
    // (camber set on its transform included), then steering, then the roll about its axle.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    Rigidbody* attachedRigidbody() const { return body_.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class VehicleRig;
    // Joins the rig of the nearest body; looks the body up again only when bodies came or
    // went (`structure`) or some transform changed parent since the last look.
    void SyncRig(btDiscreteDynamicsWorld& world, uint64_t structure);
    void LeaveRig();
    void PreStep(float dt);
    void PostStep(float dt);

    Ref<Rigidbody> body_;
    int index_ = -1;  // wheel index in the rig
    bool registered_ = false;
    uint64_t structure_ = 0, hierarchy_ = 0;  // when the body was last looked up
    float rpm_ = 0;
    float rotation_ = 0;  // radians about the axle
    float suspensionLength_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
};

// One btRaycastVehicle per rigid body, owned by the Rigidbody (internal).
class VehicleRig {
public:
    VehicleRig(btDiscreteDynamicsWorld& world, Rigidbody& body);
    ~VehicleRig();
    void Add(WheelCollider* w);
    void Remove(WheelCollider* w);
    btRaycastVehicle* vehicle() const;
    // Casts the wheels and applies their forces; run before the Bullet step (not as a Bullet
    // action, which would run after integration and leave the resting chassis with g * dt of
    // upward velocity on every read).
    void Update(float dt);
    std::vector<Collider*>& lastHits();

private:
    void Rebuild();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
