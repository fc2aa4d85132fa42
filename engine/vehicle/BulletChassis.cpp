/*
 * Runs a car on Bullet's raycast vehicle: a rigid box whose wheels are rays cast down from their
 * mounts. The constructor builds shapes, body, vehicle and wheels in that order, and
 * ConfigureWheel turns the handling settings into Bullet's units. Wheel inputs take effect when
 * the world steps; the getters then read back contact, spin and pose. The body's origin is the
 * centre of mass, so position and SetPose refer to that point, while the constructor takes the
 * car's own origin.
 */
#include "engine/vehicle/BulletChassis.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {
namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

constexpr float kMinLength = 0.01f;  // the wheel never rises into its mount

// Wheel rays that never hit the car's own body.
class SelfIgnoringRaycaster : public btVehicleRaycaster {
public:
    explicit SelfIgnoringRaycaster(btDynamicsWorld* world) : world_(world) {}
    // Set by the chassis once the body exists and before it enters the world.
    const btCollisionObject* self = nullptr;

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // Skipping the car here, and not after the test, lets a ray that passes through
                // its own box go on to the ground beneath.
                return proxy->m_clientObject != self &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
        } callback(from, to, self);
        world_->rayTest(from, to, callback);
        // Bullet's vehicle takes null as a wheel in the air.
        if (!callback.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
        if (!body || !body->hasContactResponse()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        // The fraction runs from 0 to 1 along the ray; the vehicle multiplies it by the ray's
        // length to get the suspension length.
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld* world_;
};

}  // namespace

// Shapes and helpers Bullet keeps pointers to; they must outlive the body.
struct BulletChassis::Impl {
    btBoxShape box;
    btCompoundShape compound;
    btDefaultMotionState motion;
    SelfIgnoringRaycaster raycaster;
    Impl(const VehicleHandling& h, btDiscreteDynamicsWorld* world)
        : box(ToBt(h.bodyHalfExtents)), raycaster(world) {}
};

BulletChassis::BulletChassis(btDiscreteDynamicsWorld* world, const VehicleHandling& h,
                             Vector3 position, Quaternion rotation)
    : impl_(std::make_unique<Impl>(h, world)),
      world_(world),
      mass_(std::max(h.mass, 1.0f)),
      rollInfluence_(h.rollInfluence),
      frontLoad_(h.wheelBase > 0.0f
                     ? Mathf::Clamp(0.5f + h.centerOfMass.z / h.wheelBase, 0.1f, 0.9f)
                     : 0.5f) {
    // The body's origin is its centre of mass: the box is shifted the other way.
    btTransform child;
    // btTransform's default constructor leaves its contents unset.
    child.setIdentity();
    child.setOrigin(ToBt(-h.centerOfMass));
    impl_->compound.addChildShape(child, &impl_->box);

    btTransform start(ToBt(rotation), ToBt(position + rotation * h.centerOfMass));
    impl_->motion.setWorldTransform(start);
    btVector3 inertia;
    impl_->box.calculateLocalInertia(mass_, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass_, &impl_->motion, &impl_->compound, inertia);
    info.m_startWorldTransform = start;
    body_ = new btRigidBody(info);
    // Bullet would otherwise put a resting car to sleep, and applied forces do not wake a body by
    // themselves.
    body_->setActivationState(DISABLE_DEACTIVATION);
    impl_->raycaster.self = body_;
    world_->addRigidBody(body_);

    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body_, &impl_->raycaster);
    // Right is x, up is y and forward is z, matching the mounts below.
    vehicle_->setCoordinateSystem(0, 1, 2);
    world_->addVehicle(vehicle_.get());

    for (int i = 0; i < kWheelCount; ++i) {
        // Wheels 0 and 1 are the front pair, and odd wheels sit at +x. With a track of 1.6 and a
        // wheelbase of 2.6, wheel 1 mounts at x 0.8, z 1.3 and wheel 2 at x -0.8, z -1.3.
        bool front = i < 2;
        const WheelSetup& w = front ? h.front : h.rear;
        Vector3 mount{(i % 2 ? 0.5f : -0.5f) * h.trackWidth, h.wheelMountHeight,
                      (front ? 0.5f : -0.5f) * h.wheelBase};
        // The rest length and radius passed here are provisional; ConfigureWheel replaces both.
        vehicle_->addWheel(ToBt(mount - h.centerOfMass), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                           w.suspensionDistance, w.radius, tuning, front);
        ConfigureWheel(static_cast<WheelRole>(i), w);
    }
    // Starts each wheel at its rest length, so it has to follow ConfigureWheel.
    vehicle_->resetSuspension();
}

BulletChassis::~BulletChassis() {
    // The vehicle goes first because it acts on the body, and the body leaves the world before it
    // is deleted. The shapes in impl_ are destroyed only after this destructor's body has run.
    world_->removeVehicle(vehicle_.get());
    world_->removeRigidBody(body_);
    delete body_;
}

void BulletChassis::ConfigureWheel(WheelRole role, const WheelSetup& w) {
    btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(role));
    // Bullet's suspension constants are per unit mass; ours are springs in N/m shared by the car.
    float perMass = 1.0f / mass_;
    info.m_wheelsRadius = std::max(w.radius, 0.05f);
    // The spring is preloaded by the wheel's share of the car's weight, so every car rests at
    // its target point whatever its mass (a soft spring under a heavy car would bottom out).
    int i = static_cast<int>(role);
    // For 1200 kg and an even split, one wheel carries 1200 * 9.81 * 0.5 * 0.5 = 2943 N; a 35000
    // N/m spring then sags about 0.084 m. The sag is capped at 1 m.
    float load = mass_ * 9.81f * (i < 2 ? frontLoad_ : 1.0f - frontLoad_) * 0.5f;
    float sag = w.spring > 0.0f ? std::min(load / w.spring, 1.0f) : 0.0f;
    info.m_suspensionRestLength1 = RestLength(w) + sag;
    // Bullet wants the travel in centimetres.
    info.m_maxSuspensionTravelCm = std::max(w.suspensionDistance, 0.01f) * 100.0f;
    info.m_suspensionStiffness = std::max(w.spring, 0.0f) * perMass;
    info.m_wheelsDampingCompression = std::max(w.damper, 0.0f) * perMass;
    info.m_wheelsDampingRelaxation = std::max(w.damper, 0.0f) * perMass * 1.2f;
    info.m_frictionSlip = std::max(w.friction, 0.0f);
    info.m_rollInfluence = rollInfluence_;
    info.m_maxSuspensionForce = mass_ * 9.81f * 4.0f;
    // Used only for the wheel's drawn pose in GetWheelPose.
    camber_[i] = w.camber;
}

void BulletChassis::SetWheelInputs(WheelRole role, float motorTorque, float brakeTorque,
                                   float steerAngle) {
    int i = static_cast<int>(role);
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    // Torque over radius is the force at the tread: 300 N m on a 0.3 m wheel is 1000 N. A 600 N m
    // brake is 2000 N, or 40 N s over a 0.02 s step. ConfigureWheel keeps the radius at 0.05 or
    // more, so it is never zero here.
    float r = info.m_wheelsRadius;
    // Bullet ignores the brake on a wheel with engine force, so a braked wheel gets no drive.
    bool braking = brakeTorque > 0.0f;
    vehicle_->applyEngineForce(braking ? 0.0f : motorTorque / r, i);
    // The brake is a rolling-friction impulse per step.
    vehicle_->setBrake(braking ? brakeTorque / r * world_->getSolverInfo().m_timeStep : 0.0f, i);
    vehicle_->setSteeringValue(steerAngle * Mathf::Deg2Rad, i);
}

float BulletChassis::RestLength(const WheelSetup& w) {
    // A travel of 0.3 with target 0.5 gives 0.15 + 0.01 = 0.16.
    return std::max(w.suspensionDistance, 0.01f) * (1.0f - Mathf::Clamp01(w.targetPosition)) +
           kMinLength;
}

bool BulletChassis::GetGroundHit(WheelRole role, WheelHit& hit) const {
    const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(role));
    if (!info.m_raycastInfo.m_isInContact) return false;
    hit.point = FromBt(info.m_raycastInfo.m_contactPointWS);
    hit.normal = FromBt(info.m_raycastInfo.m_contactNormalWS);
    // Where the wheel is in its travel (the resting car reads its target position).
    float travel = info.m_maxSuspensionTravelCm * 0.01f;
    // Takes off what RestLength added: at length 0.16 and travel 0.3 the compression is 1 - 0.15 /
    // 0.3 = 0.5.
    float length = info.m_raycastInfo.m_suspensionLength - kMinLength;
    hit.compression = travel > 0 ? Mathf::Clamp01(1.0f - length / travel) : 0.0f;
    hit.suspensionForce = info.m_wheelsSuspensionForce;
    // Bullet's skid value is 1 at full grip and falls as the wheel slides.
    hit.sidewaysSlip = info.m_skidInfo;
    return true;
}

float BulletChassis::WheelRpm(WheelRole role) const {
    const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(role));
    float dt = world_->getSolverInfo().m_timeStep;
    // The rotation is in radians for one step: 0.5 in 0.02 s is 25 rad/s, about 239 rpm.
    return dt > 0 ? info.m_deltaRotation / dt * 60.0f / (2.0f * Mathf::PI) : 0.0f;
}

void BulletChassis::GetWheelPose(WheelRole role, Vector3& position, Quaternion& rotation) const {
    int i = static_cast<int>(role);
    // The stored transform has to be refreshed first; true makes Bullet take the body's pose from
    // the motion state.
    vehicle_->updateWheelTransform(i, true);
    const btTransform& t = vehicle_->getWheelInfo(i).m_worldTransform;
    position = FromBt(t.getOrigin());
    // The sign is mirrored so that one setting leans left and right wheels in opposite directions.
    float camber = (i % 2 ? -1.0f : 1.0f) * camber_[i];
    rotation = FromBt(t.getRotation()) * Quaternion::AngleAxis(camber, Vector3::forward());
}

Vector3 BulletChassis::position() const {
    return FromBt(body_->getWorldTransform().getOrigin());
}
Quaternion BulletChassis::rotation() const {
    return FromBt(body_->getWorldTransform().getRotation());
}
Vector3 BulletChassis::velocity() const {
    return FromBt(body_->getLinearVelocity());
}
Vector3 BulletChassis::angularVelocity() const {
    return FromBt(body_->getAngularVelocity());
}

void BulletChassis::SetPose(Vector3 p, Quaternion q) {
    btTransform t(ToBt(q), ToBt(p));
    body_->setWorldTransform(t);
    // GetWheelPose reads the motion state, so without this the wheels would stay at the old pose
    // until the next step.
    impl_->motion.setWorldTransform(t);
}
void BulletChassis::SetVelocity(Vector3 v) {
    body_->setLinearVelocity(ToBt(v));
}
void BulletChassis::AddForce(Vector3 f) {
    body_->applyCentralForce(ToBt(f));
}
void BulletChassis::AddForceAtPosition(Vector3 f, Vector3 p) {
    // Bullet expects an offset from the centre of mass, not a world point.
    body_->applyForce(ToBt(f), ToBt(p - position()));
}
void BulletChassis::AddAngularAcceleration(Vector3 a) {
    // Bullet keeps the inverse inertia, so it is inverted back to get the torque that yields this
    // angular acceleration whatever the car's inertia.
    btVector3 torque = body_->getInvInertiaTensorWorld().inverse() * ToBt(a);
    body_->applyTorque(torque);
}

}  // namespace engine
