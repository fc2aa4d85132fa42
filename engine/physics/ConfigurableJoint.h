#pragma once
// A six-axis joint between this object's Rigidbody and `connectedBody` (or the world when
// null), on btGeneric6DofSpring2Constraint. Each linear and angular axis of the joint frame
// (axis, secondaryAxis, and their cross product) is free, locked or limited. Settings are
// plain fields; a change rebuilds the constraint before the next step.
#include <limits>

#include "engine/runtime/Hierarchy.h"

class btGeneric6DofSpring2Constraint;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Rigidbody;

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

class ConfigurableJoint : public Component {
public:
    ~ConfigurableJoint() override;
    std::string TypeName() const override { return "ConfigurableJoint"; }

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;           // in this object's local space
    Vector3 connectedAnchor;  // in the connected body's local space (world when none)
    bool autoConfigureConnectedAnchor = true;  // place connectedAnchor where anchor is now
    Vector3 axis = Vector3::right();
    Vector3 secondaryAxis = Vector3::up();

    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;

    float linearLimit = 0;         // metres either side, for limited linear axes
    float lowAngularXLimit = 0;    // degrees
    float highAngularXLimit = 0;   // degrees
    float angularYLimit = 0;       // degrees either side (keep below 90)
    float angularZLimit = 0;       // degrees either side
    bool enableCollision = false;  // between the two bodies
    float breakForce = std::numeric_limits<float>::infinity();  // newtons

    // True once the joint broke; it no longer holds anything.
    bool broken() const { return broken_; }
    btGeneric6DofSpring2Constraint* bulletConstraint() const { return constraint_; }

    void SetAllMotions(ConfigurableJointMotion m);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    struct Settings {
        Rigidbody* connected = nullptr;
        Vector3 anchor, connectedAnchor, axis, secondaryAxis;
        int motions[6] = {};
        float limits[5] = {};
        bool collide = false, autoAnchor = true;
        float breakForce = 0;
        bool operator==(const Settings&) const = default;
    };
    Settings Current() const;
    void SyncConstraint(btDiscreteDynamicsWorld& world);
    void DropConstraint(btDiscreteDynamicsWorld& world);
    void DropConstraintIfUses(const btRigidBody* body, btDiscreteDynamicsWorld& world);
    void CheckBroken(btDiscreteDynamicsWorld& world);

    btGeneric6DofSpring2Constraint* constraint_ = nullptr;
    const btRigidBody* bodyA_ = nullptr;
    const btRigidBody* bodyB_ = nullptr;
    Settings applied_;
    bool broken_ = false;
    bool registered_ = false;
};

}  // namespace engine
