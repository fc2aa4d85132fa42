/*
 * Connects a scene object to its Bullet body, converting between the object's origin, which the
 * engine uses, and the centre of mass, which Bullet uses as a body's origin. Enabling the
 * component registers it with the physics world; without a Bullet body, velocities read as zero,
 * poses come from the Transform, and forces do nothing. Forces and velocity changes go straight to
 * Bullet, while kinematic moves are stored as a target and queued for the next sync. After a step
 * the pose travels back to the Transform, marked as the body's own write.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using bt::FromBt;
using bt::ToBt;

namespace phys {

// Searches the component's own object first and then its ancestors, so the nearest body wins.
// Destroyed bodies and those without a Bullet body are passed over, and the search goes on to an
// outer one.
Rigidbody* FindBody(const Component* c) {
    for (Transform* t = c->transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                rb && !rb->IsDestroyed() && rb->bulletBody())
                return rb;
    return nullptr;
}

// The inverse of Rigidbody::position(). With the object at (10, 0, 0), turned 180 degrees about y,
// and a centre of mass of (0, 0.5, 1), the body's origin is (10, 0.5, -1).
btTransform BodyTransformFromObject(const Rigidbody* rb) {
    Quaternion q = rb->transform()->rotation();
    Vector3 com = PhysicsAccess::CenterOfMass(rb);
    return bt::MakeTransform(rb->transform()->position() + q * com, q);
}

// Needs an existing Bullet body. It sets every property for either mode, so it can run again after
// isKinematic is switched back and forth.
void ApplyMassProperties(Rigidbody* rb) {
    btRigidBody* b = rb->bulletBody();
    int flags = b->getCollisionFlags();
    btVector3 gravity(0, -9.81f, 0);
    if (rb->isKinematic) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body must not fall asleep, or it would stop taking part while it is being
        // moved.
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Has to come before setMassProps, which clears the static flag that the zero mass of a
        // kinematic body had set; the flags read above may still contain it.
        b->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet treats mass 0 as static, so zero, negative and NaN masses become 1e-7 and the
        // body stays dynamic.
        float mass = rb->mass > 1e-7f ? rb->mass : 1e-7f;
        b->setMassProps(mass, ToBt(rb->inertiaTensor()));
        // Forced, because the plain setActivationState does not leave DISABLE_DEACTIVATION, the
        // state a formerly kinematic body is in.
        b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
    b->updateInertiaTensor();
    // Runs after the mass is set, because setGravity turns the acceleration into a force using the
    // current mass.
    if (rb->useGravity) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(gravity);
    } else {
        // Without this flag, adding the body to the world would give it the world's gravity again.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    unsigned c = rb->constraints;
    // A frozen axis gets factor 0 and a free one 1: FreezeRotationX | FreezeRotationZ gives an
    // angular factor of (0, 1, 0), leaving only turns about y.
    auto free = [c](unsigned bit) { return (c & bit) ? 0.0f : 1.0f; };
    using RC = RigidbodyConstraints;
    b->setLinearFactor(
        btVector3(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ)));
    b->setAngularFactor(
        btVector3(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ)));
}

}  // namespace phys

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (body_)
        if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(this);
}
void Rigidbody::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
}

Vector3 Rigidbody::inertiaTensor() const {
    float m = mass > 1e-7f ? mass : 1e-7f;
    // Without shapes there is nothing to measure, so each axis gets a tenth of the mass, 1 for a
    // mass of 10. It must not be zero, which Bullet takes as unable to rotate.
    if (!compound_ || compound_->getNumChildShapes() == 0) return Vector3::one() * (0.1f * m);
    btVector3 inertia;
    compound_->calculateLocalInertia(m, inertia);
    return FromBt(inertia);
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    if (!body_) return;
    // The object stays in place while Bullet's origin moves: at (0, 1, 0), unrotated, a centre of
    // (0, -0.3, 0) puts it at (0, 0.7, 0).
    body_->setWorldTransform(phys::BodyTransformFromObject(this));
    body_->setInterpolationWorldTransform(body_->getWorldTransform());
    compoundDirty_ = true;  // children are stored relative to the centre of mass
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!body_) return transform()->TransformPoint(centerOfMass_);
    return FromBt(body_->getWorldTransform().getOrigin());
}

Vector3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : Vector3::zero();
}
void Rigidbody::SetVelocity(Vector3 v) {
    if (!body_ || isKinematic) return;
    body_->setLinearVelocity(ToBt(v));
    // Setting a zero velocity leaves a sleeping body asleep.
    if (v.sqrMagnitude() > 0) body_->activate(true);
}
Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : Vector3::zero();
}
void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!body_ || isKinematic) return;
    body_->setAngularVelocity(ToBt(w));
    if (w.sqrMagnitude() > 0) body_->activate(true);
}
Vector3 Rigidbody::localVelocity() const {
    return transform()->InverseTransformDirection(velocity());
}
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!body_) return Vector3::zero();
    // Despite the Bullet method's name, the offset is in world axes from the centre of mass.
    // Spinning at (0, 2, 0) without linear velocity, a point at offset (0, 0, 3) moves at (6, 0,
    // 0).
    btVector3 rel = ToBt(worldPoint) - body_->getWorldTransform().getOrigin();
    return FromBt(body_->getVelocityInLocalPoint(rel));
}
Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

Vector3 Rigidbody::position() const {
    if (!body_) return transform()->position();
    const btTransform& t = body_->getWorldTransform();
    return FromBt(t.getOrigin()) - rotation() * centerOfMass_;
}
Quaternion Rigidbody::rotation() const {
    return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform()->rotation();
}

// The offset rel is in world axes from the centre of mass; zero gives no torque. The
// mass-independent modes multiply by the mass first, so an acceleration of 2 on mass 5 becomes a
// force of 10.
void Rigidbody::ApplyForceAt(Vector3 force, Vector3 rel, ForceMode mode) {
    if (!body_ || isKinematic) return;
    btVector3 f = ToBt(force), r = ToBt(rel);
    float m = body_->getInvMass() > 0 ? 1.0f / body_->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, r);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * m, r);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, r);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * m, r);
            break;
    }
    // Bullet does not wake a sleeping body when a force is applied, so it is done here.
    body_->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    ApplyForceAt(force, {}, mode);
}
void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    AddForce(transform()->TransformDirection(f), mode);
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    ApplyForceAt(force, worldPoint - worldCenterOfMass(), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!body_ || isKinematic) return;
    btVector3 t = ToBt(torque);
    // Accelerations and velocity changes go through the world inertia tensor.
    btMatrix3x3 inertia = body_->getInvInertiaTensorWorld();
    bool invertible = std::fabs(inertia.determinant()) > 1e-20f;
    // The variable inertia holds the inverse tensor, so inverting it gives the real one: with
    // inertia 4 about y, an angular acceleration of 3 needs torque 12. If it cannot be inverted,
    // the torque is used unscaled.
    btVector3 scaled = invertible ? inertia.inverse() * t : t;
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(scaled);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body_->applyTorqueImpulse(scaled);
            break;
    }
    body_->activate(true);
}
void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
    AddTorque(transform()->TransformDirection(t), mode);
}

void Rigidbody::MovePosition(Vector3 p) {
    if (isKinematic && body_) {
        // Keeps the current rotation for a move of position only, but not over a rotation already
        // requested, so MovePosition and MoveRotation combine in either order.
        if (!hasMoveTarget_ && !moveRotationSet_) moveRotation_ = rotation();
        movePosition_ = p;
        hasMoveTarget_ = true;
        // The Transform has not changed yet, so its watch would not queue the body.
        if (auto* w = PhysicsWorld::IfExists()) w->Queue(this);
        return;
    }
    transform()->SetPosition(p);  // dynamic: teleports before the next step
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (isKinematic && body_) {
        if (!hasMoveTarget_) movePosition_ = position();
        moveRotation_ = q.normalized();
        hasMoveTarget_ = moveRotationSet_ = true;
        if (auto* w = PhysicsWorld::IfExists()) w->Queue(this);
        return;
    }
    transform()->SetRotation(q);
}

btRaycastVehicle* Rigidbody::bulletVehicle() const {
    return vehicle_ ? vehicle_->vehicle() : nullptr;
}

bool Rigidbody::IsSleeping() const {
    return body_ && !body_->isActive();
}
// Clears the velocities so the body does not resume its old motion on waking. Kinematic bodies are
// left out, as they are kept permanently active.
void Rigidbody::Sleep() {
    if (body_ && !isKinematic) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->setActivationState(ISLAND_SLEEPING);
    }
}
void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

void Rigidbody::WritePoseToTransform() {
    Quaternion q = rotation();
    writing_ = true;  // our own write is no pose set from code
    transform()->SetPositionAndRotation(position(), q);
    writing_ = false;
    // Read after the write, so that a different stamp later means something else changed the
    // Transform.
    stamp_ = transform()->changeStamp();
}

}  // namespace engine
