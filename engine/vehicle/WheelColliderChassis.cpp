/*
 * Runs a car on the shared physics: inputs go down to four wheel colliders and forces to one rigid
 * body, and contacts, poses and speeds are read back from them. A chassis comes either from Build,
 * which adds what the car lacks, or from the installed factory, which accepts only a car that
 * already has its parts. Both set the body's mass before constructing, because the constructor
 * works out each wheel's suspension from it. Body and wheels are held through Ref and tested on
 * use, so a missing one gives neutral values or no effect.
 */
#include "engine/vehicle/WheelColliderChassis.h"

#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
namespace {
// The order is the wheel index used throughout: indices below 2 are the front axle, and odd ones
// sit on the +x side. Build names the child objects from this list and the factory finds them by
// it.
const char* const kWheelNames[kWheelCount] = {"FL", "FR", "RL", "RR"};
}

// The front axle's share of the weight follows the centre of mass: 0.26 m forward on a 2.6 m
// wheelbase gives 0.6. It is set in the initialiser list because ConfigureWheel, called from the
// body, reads it.
WheelColliderChassis::WheelColliderChassis(Rigidbody* body,
                                           WheelCollider* const (&wheels)[kWheelCount],
                                           const VehicleHandling& h)
    : body_(body),
      frontLoad_(h.wheelBase > 0.0f
                     ? Mathf::Clamp(0.5f + h.centerOfMass.z / h.wheelBase, 0.1f, 0.9f)
                     : 0.5f) {
    for (int i = 0; i < kWheelCount; ++i) {
        wheels_[i].Reset(wheels[i]);
        if (wheels[i]) wheels[i]->rollInfluence = h.rollInfluence;
        ConfigureWheel(static_cast<WheelRole>(i), i < 2 ? h.front : h.rear);
    }
}

std::unique_ptr<WheelColliderChassis> WheelColliderChassis::Build(GameObject* car,
                                                                  const VehicleHandling& h) {
    auto* body = car->GetComponent<Rigidbody>();
    if (!body) body = car->AddComponent<Rigidbody>();
    // The floor of 1 keeps a zero or negative mass from reaching the physics body.
    body->mass = std::max(h.mass, 1.0f);
    body->SetCenterOfMass(h.centerOfMass);
    auto* box = car->GetComponent<BoxCollider>();
    if (!box) box = car->AddComponent<BoxCollider>();
    // The collider takes full sizes while the handling stores halves, so 0.85 becomes 1.7 m wide.
    box->size = h.bodyHalfExtents * 2.0f;
    WheelCollider* wheels[kWheelCount];
    for (int i = 0; i < kWheelCount; ++i) {
        bool front = i < 2;
        auto* go = GameObject::Create(kWheelNames[i], car->transform());
        // With the default track and wheelbase, FL lands at x -0.775, z 1.3 and RR at x 0.775, z
        // -1.3.
        go->transform()->SetLocalPosition({(i % 2 ? 0.5f : -0.5f) * h.trackWidth,
                                           h.wheelMountHeight,
                                           (front ? 0.5f : -0.5f) * h.wheelBase});
        wheels[i] = go->AddComponent<WheelCollider>();
    }
    return std::make_unique<WheelColliderChassis>(body, wheels, h);
}

// A controller from scene data uses the body and the FL/FR/RL/RR wheels its template already
// has; a car without them is left without a body (the controller then does nothing).
static const bool defaultChassisInstalled = [] {
    // The assignment runs when this file's statics are initialised; the bool exists only to
    // trigger it.
    VehicleController::DefaultChassis() =
        [](VehicleController& controller) -> std::unique_ptr<VehicleChassis> {
        GameObject* car = controller.gameObject();
        auto* body = car ? car->GetComponent<Rigidbody>() : nullptr;
        if (!body) return nullptr;
        WheelCollider* wheels[kWheelCount] = {};
        for (int i = 0; i < kWheelCount; ++i) {
            Transform* child = car->transform()->Find(kWheelNames[i]);
            wheels[i] = child ? child->gameObject()->GetComponent<WheelCollider>() : nullptr;
            // One missing wheel refuses the whole car. The body is changed only after this loop,
            // so a refused car keeps its own mass and centre of mass.
            if (!wheels[i]) return nullptr;
        }
        body->mass = std::max(controller.handling.mass, 1.0f);
        body->SetCenterOfMass(controller.handling.centerOfMass);
        return std::make_unique<WheelColliderChassis>(body, wheels, controller.handling);
    };
    return true;
}();

void WheelColliderChassis::ConfigureWheel(WheelRole role, const WheelSetup& w) {
    int i = static_cast<int>(role);
    WheelCollider* wc = wheels_[i].Get();
    Rigidbody* rb = body_.Get();
    if (!wc || !rb) return;
    // The wheel collider's spring is unloaded at its rest point; lowering that point by the
    // wheel's share of the weight makes every car rest at its target whatever its mass.
    float travel = std::max(w.suspensionDistance, 0.01f);
    // The last 0.5 splits the axle's load between its two wheels. At 1300 kg and an even balance,
    // each carries about 3188 N.
    float load = rb->mass * 9.81f * (i < 2 ? frontLoad_ : 1.0f - frontLoad_) * 0.5f;
    // A spring of 35000 N/m sinks about 0.091 m under that load. The cap of 1 m limits very soft
    // springs, and a spring of 0 skips the division.
    float sag = w.spring > 0.0f ? std::min(load / w.spring, 1.0f) : 0.0f;
    float rest = travel * (1.0f - Mathf::Clamp01(w.targetPosition)) + sag;
    // The collider's travel grows by the sag to make room for the lowered rest point. With 0.2 m
    // of travel and a target of 0.5, the unloaded rest is 0.191 m of 0.291 m, and the load brings
    // the wheel back to 0.1 m.
    wc->suspensionDistance = travel + sag;
    wc->targetPosition = 1.0f - rest / (travel + sag);
    wc->radius = std::max(w.radius, 0.05f);
    wc->spring = std::max(w.spring, 0.0f);
    wc->damper = std::max(w.damper, 0.0f);
    wc->sidewaysFriction.extremumValue = std::max(w.friction, 0.0f);
    wc->sidewaysFriction.stiffness = 1.0f;
    wc->forwardFriction.stiffness = 1.0f;
    // Camber shows on the wheel's own rotation (the physics wheel keeps its transform's).
    camber_[i] = w.camber;
    // Keeps the travel without the sag, since GetGroundHit measures compression on the setup's own
    // scale.
    travel_[i] = travel;
}

void WheelColliderChassis::SetWheelInputs(WheelRole role, float motorTorque, float brakeTorque,
                                          float steerAngle) {
    WheelCollider* wc = wheel(role);
    if (!wc) return;
    // A braked wheel gets no drive, as on the Bullet chassis.
    wc->motorTorque = brakeTorque > 0.0f ? 0.0f : motorTorque;
    wc->brakeTorque = brakeTorque;
    wc->steerAngle = steerAngle;
}

bool WheelColliderChassis::GetGroundHit(WheelRole role, WheelHit& hit) const {
    WheelCollider* wc = wheel(role);
    WheelCollider::WheelHit h;
    // In the air or without a wheel, the caller's hit is left untouched.
    if (!wc || !wc->GetGroundHit(h)) return false;
    float travel = travel_[static_cast<int>(role)];
    hit.point = h.point;
    hit.normal = h.normal;
    // A suspension length of 0.1 m on 0.2 m of travel reads 0.5. Lengths in the added sag range
    // exceed the travel and clamp to 0.
    hit.compression = travel > 0.0f ? Mathf::Clamp01(1.0f - wc->suspensionLength() / travel) : 0.0f;
    hit.suspensionForce = h.force;
    // The scale is inverted: 1 means no slip and 0 means a slip of 1 or more. The larger of the
    // two directions counts, so 0.3 forward and -0.5 sideways give 0.5.
    hit.sidewaysSlip =
        1.0f - Mathf::Clamp01(std::max(std::fabs(h.forwardSlip), std::fabs(h.sidewaysSlip)));
    return true;
}

float WheelColliderChassis::WheelRpm(WheelRole role) const {
    WheelCollider* wc = wheel(role);
    return wc ? wc->rpm() : 0.0f;
}

void WheelColliderChassis::GetWheelPose(WheelRole role, Vector3& position,
                                        Quaternion& rotation) const {
    WheelCollider* wc = wheel(role);
    if (!wc) return;
    wc->GetWorldPose(position, rotation);
    int i = static_cast<int>(role);
    // The sign flips between left and right so that one camber value tilts both sides as mirror
    // images.
    float camber = (i % 2 ? -1.0f : 1.0f) * camber_[i];
    rotation = rotation * Quaternion::AngleAxis(camber, Vector3::forward());
}

float WheelColliderChassis::mass() const {
    return body_ ? body_->mass : 0.0f;
}
// This is the world centre of mass, not the car object's origin; SetPose takes the same point.
Vector3 WheelColliderChassis::position() const {
    return body_ ? body_->worldCenterOfMass() : Vector3::zero();
}
Quaternion WheelColliderChassis::rotation() const {
    return body_ ? body_->rotation() : Quaternion::identity();
}
Vector3 WheelColliderChassis::velocity() const {
    return body_ ? body_->velocity() : Vector3::zero();
}
Vector3 WheelColliderChassis::angularVelocity() const {
    return body_ ? body_->angularVelocity() : Vector3::zero();
}

// Takes the centre of mass position and works back to the object's origin. With the centre 0.25 m
// below the origin and no rotation, a p at height 1 puts the origin at 1.25.
void WheelColliderChassis::SetPose(Vector3 p, Quaternion q) {
    if (!body_) return;
    // A pose set on the Transform teleports the body before the next step.
    body_->transform()->SetPositionAndRotation(p - q * body_->centerOfMass(), q);
}
bool WheelColliderChassis::asleep() const {
    return body_ && body_->IsSleeping();
}

void WheelColliderChassis::SetVelocity(Vector3 v) {
    if (body_) body_->SetVelocity(v);
}
void WheelColliderChassis::AddForce(Vector3 f) {
    if (body_) body_->AddForce(f);
}
void WheelColliderChassis::AddForceAtPosition(Vector3 f, Vector3 p) {
    if (body_) body_->AddForceAtPosition(f, p);
}
void WheelColliderChassis::AddAngularAcceleration(Vector3 a) {
    // Acceleration mode marks the value as an angular acceleration rather than a torque, so
    // callers need not scale it by the body's inertia.
    if (body_) body_->AddTorque(a, ForceMode::Acceleration);
}

}  // namespace engine
