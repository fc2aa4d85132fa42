/*
 * Keeps one Bullet six-axis constraint in line with the joint's fields. SyncConstraint compares a
 * snapshot from Current with the one last applied and, when they differ, drops the constraint and
 * builds a new one from the poses of both bodies. CheckBroken removes a constraint that Bullet has
 * disabled and blocks rebuilding. The raw constraint_ pointer is owned here, so it is freed
 * through DropConstraint.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/World.h"

namespace engine {

using bt::ToBt;

ConfigurableJoint::~ConfigurableJoint() {
    if (registered_)
        if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
}

void ConfigurableJoint::OnEnable() {
    registered_ = true;
    PhysicsWorld::Get().Register(this);
}

void ConfigurableJoint::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
    registered_ = false;
}

void ConfigurableJoint::SetAllMotions(ConfigurableJointMotion m) {
    xMotion = yMotion = zMotion = angularXMotion = angularYMotion = angularZMotion = m;
}

// A setting missing from this snapshot would not trigger a rebuild when edited, so new fields
// belong here too.
ConfigurableJoint::Settings ConfigurableJoint::Current() const {
    Settings s;
    s.connected = connectedBody.Get();
    s.anchor = anchor;
    s.connectedAnchor = connectedAnchor;
    s.axis = axis;
    s.secondaryAxis = secondaryAxis;
    // The order matches Bullet's axis indices: 0 to 2 linear, 3 to 5 angular.
    const ConfigurableJointMotion m[6] = {xMotion,        yMotion,        zMotion,
                                          angularXMotion, angularYMotion, angularZMotion};
    for (int i = 0; i < 6; ++i) s.motions[i] = static_cast<int>(m[i]);
    s.limits[0] = linearLimit;
    s.limits[1] = lowAngularXLimit;
    s.limits[2] = highAngularXLimit;
    s.limits[3] = angularYLimit;
    s.limits[4] = angularZLimit;
    s.collide = enableCollision;
    s.autoAnchor = autoConfigureConnectedAnchor;
    s.breakForce = breakForce;
    return s;
}

void ConfigurableJoint::DropConstraint(btDiscreteDynamicsWorld& world) {
    if (!constraint_) return;
    // The world holds a pointer to the constraint, so it must be removed before it is deleted.
    world.removeConstraint(constraint_);
    delete constraint_;
    constraint_ = nullptr;
    bodyA_ = bodyB_ = nullptr;
}

// A constraint refers to its bodies, so it has to go before either one is destroyed. The next
// SyncConstraint can then build a new one.
void ConfigurableJoint::DropConstraintIfUses(const btRigidBody* body, btDiscreteDynamicsWorld& w) {
    if (constraint_ && (bodyA_ == body || bodyB_ == body)) DropConstraint(w);
}

void ConfigurableJoint::SyncConstraint(btDiscreteDynamicsWorld& world) {
    if (broken_) return;
    Settings want = Current();
    if (constraint_ && want == applied_) return;
    DropConstraint(world);
    Rigidbody* self = GetComponent<Rigidbody>();
    // Returning without a constraint makes the next sync try again.
    if (!self || !self->bulletBody()) return;
    Rigidbody* other = want.connected;
    if (other && !other->bulletBody()) return;  // not in the world yet

    // Joint frame in our body frame (which sits at the centre of mass).
    Vector3 x = axis.normalized(), y = secondaryAxis;
    // A unit vector has squared length 1, so less than half means the axis was too short to
    // normalise.
    if (x.sqrMagnitude() < 0.5f) x = Vector3::right();
    // Removes the part of y along x: x (1, 0, 0) and y (1, 1, 0) give (0, 1, 0). Parallel axes
    // leave nothing, so the next line picks a substitute, which then needs the same step again.
    y = (y - x * Vector3::Dot(x, y)).normalized();
    if (y.sqrMagnitude() < 0.5f) y = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
    y = (y - x * Vector3::Dot(x, y)).normalized();
    Vector3 z = Vector3::Cross(x, y);
    // The constructor takes rows, so the three axes end up as columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btRigidBody& a = *self->bulletBody();
    btTransform objectA = bt::MakeTransform(transform()->position(), transform()->rotation());
    // objectA has no scale, so the anchor is scaled by hand.
    btTransform frameInObject(basis, ToBt(Vector3::Scale(anchor, transform()->lossyScale())));
    btTransform frameWorld = objectA * frameInObject;
    btTransform frameA = a.getWorldTransform().inverse() * frameWorld;

    btRigidBody& b = other ? *other->bulletBody() : btTypedConstraint::getFixedBody();
    // The fixed body sits at the world origin, so its frame is in world coordinates.
    btTransform bodyB = other ? b.getWorldTransform() : btTransform::getIdentity();
    if (autoConfigureConnectedAnchor) {
        Vector3 worldAnchor = bt::FromBt(frameWorld.getOrigin());
        connectedAnchor =
            other ? other->transform()->InverseTransformPoint(worldAnchor) : worldAnchor;
        // Without this copy, applied_ would differ from the next snapshot and force another
        // rebuild.
        want.connectedAnchor = connectedAnchor;
    }
    Vector3 anchorB = other ? other->transform()->TransformPoint(connectedAnchor) : connectedAnchor;
    // Both frames share one basis, so the pose at build time counts as zero rotation.
    btTransform frameBWorld(frameWorld.getBasis(), ToBt(anchorB));
    btTransform frameB = bodyB.inverse() * frameBWorld;

    constraint_ = new btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ);
    const float deg = Mathf::Deg2Rad;
    auto limit = [&](int index, int motion, float lo, float hi) {
        if (motion == static_cast<int>(ConfigurableJointMotion::Locked))
            constraint_->setLimit(index, 0, 0);
        else if (motion == static_cast<int>(ConfigurableJointMotion::Limited))
            constraint_->setLimit(index, lo, hi);
        else
            constraint_->setLimit(index, 1, -1);  // lower above upper: free
    };
    for (int i = 0; i < 3; ++i) limit(i, want.motions[i], -linearLimit, linearLimit);
    // Only X has separate lower and upper angles; Y and Z are symmetric, so 30 means -30 to 30
    // degrees.
    limit(3, want.motions[3], lowAngularXLimit * deg, highAngularXLimit * deg);
    limit(4, want.motions[4], -angularYLimit * deg, angularYLimit * deg);
    limit(5, want.motions[5], -angularZLimit * deg, angularZLimit * deg);
    if (std::isfinite(breakForce))
        constraint_->setBreakingImpulseThreshold(breakForce * Time::fixedDeltaTime());
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world.addConstraint(constraint_, !enableCollision);
    // A sleeping body would not react to the new constraint.
    a.activate(true);
    if (other) b.activate(true);
    bodyA_ = &a;
    bodyB_ = &b;
    applied_ = want;
}

void ConfigurableJoint::CheckBroken(btDiscreteDynamicsWorld& world) {
    // Bullet disables a constraint whose impulse exceeds the threshold.
    if (constraint_ && !constraint_->isEnabled()) {
        DropConstraint(world);
        broken_ = true;
    }
}

}  // namespace engine
