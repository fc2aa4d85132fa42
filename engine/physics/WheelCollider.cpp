/*
 * Gives rigid bodies raycast wheels by running one btRaycastVehicle per body. SyncRig finds a
 * wheel's body and adds the wheel to that body's rig. In a step, PreStep then writes the wheel's
 * geometry, spring and torques into Bullet, VehicleRig::Update casts the rays and applies the
 * forces, and PostStep reads back contact, spin and slip. A wheel's index_ ties it to its Bullet
 * wheel and to its entry in the raycaster's hits, so both must keep the same order.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace {

// Wheel rays: skip the car itself and triggers, respect the layer matrix, and remember which
// collider each wheel stands on.
struct WheelRaycaster : btVehicleRaycaster {
    btDiscreteDynamicsWorld* world = nullptr;
    Rigidbody* self = nullptr;
    std::vector<Collider*> hits;

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, Rigidbody* s, int l)
            : ClosestRayResultCallback(from, to), self(s), layer(l) {
            m_collisionFilterMask = phys::kSolidMask;  // triggers are never even tested
        }
        Rigidbody* self;
        int layer;
        Collider* collider = nullptr;
        // Returning the current closest fraction rejects a hit without shortening the ray, so the
        // road behind the car's own shape can still be found. An accepted hit does shorten it,
        // which leaves `collider` on the nearest accepted one.
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = PhysicsWorld::Resolve(r.m_collisionObject, child);
            if (!c || phys::OwnerOf(c) == self || !Layers::Collides(layer, phys::LayerOf(c)))
                return m_closestHitFraction;
            collider = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        Callback cb(from, to, self, self->gameObject()->layer());
        world->rayTest(from, to, cb);
        // A miss is recorded as null too: PostStep looks hits up by wheel index, so skipping one
        // would shift those after it.
        hits.push_back(cb.hasHit() ? cb.collider : nullptr);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

using RigVehicle = btRaycastVehicle;

}  // namespace

// The vehicle keeps a pointer to the raycaster, so the raycaster is declared first and destroyed
// after it.
struct VehicleRig::Impl {
    btDiscreteDynamicsWorld& world;
    Rigidbody& body;
    WheelRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<RigVehicle> vehicle;
    std::vector<WheelCollider*> wheels;
};

VehicleRig::VehicleRig(btDiscreteDynamicsWorld& world, Rigidbody& body)
    : impl_(new Impl{world, body, {}, {}, nullptr, {}}) {
    impl_->raycaster.world = &world;
    impl_->raycaster.self = &body;
}

VehicleRig::~VehicleRig() {
    // The wheels are not owned here and may outlive the rig; index -1 makes their PreStep and
    // PostStep return early.
    for (WheelCollider* w : impl_->wheels) w->index_ = -1;
    impl_->wheels.clear();
    Rebuild();
}

btRaycastVehicle* VehicleRig::vehicle() const {
    return impl_->vehicle.get();
}
std::vector<Collider*>& VehicleRig::lastHits() {
    return impl_->raycaster.hits;
}

void VehicleRig::Add(WheelCollider* w) {
    auto& ws = impl_->wheels;
    if (std::find(ws.begin(), ws.end(), w) != ws.end()) return;
    // Sorting by instance id makes the wheel order independent of the order of joining. With ids 3
    // and 9 present, adding 5 puts it at index 1 and moves 9 to index 2.
    ws.insert(std::lower_bound(ws.begin(), ws.end(), w,
                               [](WheelCollider* a, WheelCollider* b) {
                                   return a->InstanceId() < b->InstanceId();
                               }),
              w);
    Rebuild();
}

void VehicleRig::Remove(WheelCollider* w) {
    auto& ws = impl_->wheels;
    ws.erase(std::remove(ws.begin(), ws.end(), w), ws.end());
    w->index_ = -1;
    Rebuild();
}

// Builds a new Bullet vehicle from the wheel list and renumbers the wheels. Bullet's per-wheel
// state, such as the roll angle, starts again from zero. Without wheels or a Bullet body there is
// no vehicle, and the step methods do nothing.
void VehicleRig::Rebuild() {
    impl_->vehicle.reset();
    if (impl_->wheels.empty() || !impl_->body.bulletBody()) return;
    impl_->vehicle =
        std::make_unique<RigVehicle>(impl_->tuning, impl_->body.bulletBody(), &impl_->raycaster);
    // Axis indices for right, up and forward: x, y and z.
    impl_->vehicle->setCoordinateSystem(0, 1, 2);
    int index = 0;
    for (WheelCollider* w : impl_->wheels) {
        // Real geometry is filled in before every step (PreStep).
        impl_->vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                 w->suspensionDistance, w->radius, impl_->tuning, false);
        w->index_ = index++;
    }
}

void VehicleRig::Update(float dt) {
    if (!impl_->vehicle) return;
    impl_->raycaster.hits.clear();  // the wheels cast in index order
    impl_->vehicle->updateVehicle(dt);
}

// --- the wheel

WheelCollider::~WheelCollider() {
    // Covers a wheel destroyed while still enabled; the world may already be gone by then.
    if (registered_)
        if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
}

void WheelCollider::OnEnable() {
    registered_ = true;
    PhysicsWorld::Get().Register(this);
}

void WheelCollider::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
    registered_ = false;
    grounded_ = false;
    rpm_ = 0;
}

void WheelCollider::LeaveRig() {
    Rigidbody* rb = body_.Get();
    if (rb && rb->vehicle_ && index_ >= 0) rb->vehicle_->Remove(this);
    index_ = -1;
    body_.Reset();
}

// Unchanged stamps let a joined wheel return at once, while a wheel without a rig is looked up on
// each call.
void WheelCollider::SyncRig(btDiscreteDynamicsWorld& world, uint64_t structure) {
    Rigidbody* current = body_.Get();
    uint64_t hierarchy = Transform::hierarchyVersion();
    bool joined = current && current->vehicle_ && index_ >= 0;
    if (joined && structure == structure_ && hierarchy == hierarchy_) return;
    structure_ = structure;
    hierarchy_ = hierarchy;
    Rigidbody* rb = phys::FindBody(this);
    // Something changed, but the wheel still belongs to the same body; staying put avoids a
    // rebuild that would reset the wheels' roll.
    if (rb == current && joined) return;
    LeaveRig();
    if (!rb) return;
    if (!rb->vehicle_) rb->vehicle_ = std::make_unique<VehicleRig>(world, *rb);
    body_.Reset(rb);
    rb->vehicle_->Add(this);
}

void WheelCollider::PreStep(float dt) {
    Rigidbody* rb = body_.Get();
    if (!rb || !rb->vehicle_ || index_ < 0 || !rb->vehicle_->vehicle()) return;
    btRaycastVehicle& v = *rb->vehicle_->vehicle();
    btWheelInfo& info = v.getWheelInfo(index_);
    // Bullet wants wheel geometry in chassis space. The hang point goes through the full inverse,
    // the directions through its rotation part alone.
    btTransform inv = rb->bulletBody()->getWorldTransform().inverse();
    Quaternion wr = transform()->rotation();
    info.m_chassisConnectionPointCS = inv * ToBt(transform()->TransformPoint(center));
    info.m_wheelDirectionCS = inv.getBasis() * ToBt(wr * Vector3::down());
    info.m_wheelAxleCS = inv.getBasis() * ToBt(wr * Vector3::left());
    // With the defaults, 0.3 * (1 - 0.5) gives a rest length of 0.15 m. The travel below is then
    // 15 cm, enough for the spring to compress to zero length. The floor keeps the rest length
    // positive at targetPosition 1.
    float rest = std::max(0.001f, suspensionDistance * (1.0f - Mathf::Clamp01(targetPosition)));
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100.0f;
    // The torques below are divided by r, so it must not reach zero.
    float r = std::max(0.01f, radius);
    info.m_wheelsRadius = r;
    // Bullet scales its spring and damper by the chassis mass.
    float m = std::max(1e-3f, rb->mass);
    // For a 1400 kg body, 35000 / 1400 = 25, which Bullet multiplies by the mass to get 35000 N/m
    // again.
    info.m_suspensionStiffness = spring / m;
    info.m_wheelsDampingCompression = damper / m;
    info.m_wheelsDampingRelaxation = damper / m;
    info.m_maxSuspensionForce = 1e9f;
    info.m_frictionSlip =
        std::max(0.0f, sidewaysFriction.extremumValue * sidewaysFriction.stiffness);
    info.m_rollInfluence = rollInfluence;
    float grip = std::max(0.0f, forwardFriction.stiffness);
    // Torque over radius is the force at the rim: 300 N·m on a 0.5 m wheel gives 600 N. The call
    // sets the force rather than adding to it.
    v.applyEngineForce(motorTorque / r * grip, index_);
    // Bullet's brake is the largest rolling impulse per step.
    v.setBrake(std::max(0.0f, brakeTorque) / r * dt * grip, index_);
    v.setSteeringValue(steerAngle * Mathf::Deg2Rad, index_);
    // A sleeping body would not respond to the motor.
    if (motorTorque != 0) rb->WakeUp();
}

void WheelCollider::PostStep(float dt) {
    Rigidbody* rb = body_.Get();
    if (!rb || !rb->vehicle_ || index_ < 0 || !rb->vehicle_->vehicle()) return;
    const btWheelInfo& info = rb->vehicle_->vehicle()->getWheelInfo(index_);
    grounded_ = info.m_raycastInfo.m_isInContact;
    suspensionLength_ = info.m_raycastInfo.m_suspensionLength;
    rotation_ = info.m_rotation;
    // Bullet reports radians turned in the step: 1 rad in 0.02 s is 50 rad/s, about 477 rpm.
    rpm_ = dt > 0 ? info.m_deltaRotation / dt * 60.0f / (2.0f * Mathf::PI) : 0.0f;
    hit_ = {};
    if (!grounded_) return;
    auto& hits = rb->vehicle_->lastHits();
    hit_.collider =
        index_ < static_cast<int>(hits.size()) ? hits[static_cast<size_t>(index_)] : nullptr;
    hit_.point = FromBt(info.m_raycastInfo.m_contactPointWS);
    hit_.normal = FromBt(info.m_raycastInfo.m_contactNormalWS);
    hit_.force = std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce);
    Quaternion steer = transform()->rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up());
    Vector3 fwd = Vector3::ProjectOnPlane(steer * Vector3::forward(), hit_.normal).normalized();
    hit_.forwardDir = fwd;
    // On level ground, up cross forward gives right, so positive side slip means sliding right.
    hit_.sidewaysDir = Vector3::Cross(hit_.normal, fwd).normalized();
    Vector3 vel = rb->GetPointVelocity(hit_.point);
    float vf = Vector3::Dot(vel, fwd), vs = Vector3::Dot(vel, hit_.sidewaysDir);
    // The floor of 1 m/s keeps the ratio bounded near standstill: 2 m/s sideways at 10 m/s forward
    // gives 0.2, and 0.3 m/s sideways when stopped gives 0.3.
    hit_.sidewaysSlip = vs / std::max(std::fabs(vf), 1.0f);
    // Bullet's skid info is 1 at full grip and falls as the wheel slides. Braking decides the sign
    // even when the motor is also driving.
    float sliding = 1.0f - Mathf::Clamp01(info.m_skidInfo);
    hit_.forwardSlip = brakeTorque > 0 ? -sliding : (motorTorque != 0 ? sliding : 0.0f);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Quaternion wr = transform()->rotation();
    // Without a body no suspension is simulated, so the wheel is shown fully extended.
    float length = body_ ? suspensionLength_ : suspensionDistance;
    position = transform()->TransformPoint(center) + (wr * Vector3::down()) * length;
    rotation = wr * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(rotation_ * Mathf::Rad2Deg, Vector3::right());
}

}  // namespace engine
