#pragma once
// A dynamic (or kinematic) body. Its colliders are the non-trigger colliders on its object and
// on child objects without a Rigidbody of their own; together they form one Bullet compound.
//
// Pose: after each physics step the body's pose is written to its Transform. A pose set on the
// Transform from code teleports the body before the next step (velocity is kept). A kinematic
// body follows its Transform (or MovePosition/MoveRotation) and pushes dynamic bodies.
#include <memory>
#include <vector>

#include "engine/runtime/Hierarchy.h"

class btRigidBody;
class btCompoundShape;
class btRaycastVehicle;
class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;
struct PhysicsAccess;
class VehicleRig;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Bit flags, combinable: RigidbodyConstraints::FreezeRotationX | ...
struct RigidbodyConstraints {
    enum : unsigned {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

// The triggers of one rigid body on one layer, as one Bullet object (a compound of their
// shapes) that follows the body: one broadphase entry to move per step instead of one per
// trigger. Internal to the physics world.
struct TriggerSet {
    Rigidbody* body = nullptr;
    int layer = 0;
    std::vector<Collider*> members;  // by instance id; child index = position
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    ~TriggerSet();
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    std::string TypeName() const override { return "Rigidbody"; }

    // Plain fields, applied before the next step.
    float mass = 1.0f;
    float drag = 0.0f;          // linear: v *= 1 / (1 + drag * dt) each step
    float angularDrag = 0.05f;  // same for angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    unsigned constraints = RigidbodyConstraints::None;

    // Centre of mass in the object's local space; default is the object's origin.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 local);
    Vector3 worldCenterOfMass() const;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world space
    void SetAngularVelocity(Vector3 w);
    // Velocity in the object's local frame (x right, y up, z forward).
    Vector3 localVelocity() const;
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    Vector3 position() const;  // the object's pose as the body sees it
    Quaternion rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies move there during the next step (pushing what is in the way); dynamic
    // bodies are placed there at once.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Diagonal inertia from the colliders (boxes around them) and the mass.
    Vector3 inertiaTensor() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The Bullet body (created when the component is enabled; null before or after).
    btRigidBody* bulletBody() const { return body_.get(); }
    // The raycast vehicle of this body's wheels, or null when it has none.
    btRaycastVehicle* bulletVehicle() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    friend class Collider;
    friend class VehicleRig;
    friend class WheelCollider;

    struct Applied {
        float mass = -1;
        bool useGravity = true, isKinematic = false;
        unsigned constraints = 0;
        int layer = -1;
        bool operator==(const Applied&) const = default;
    };

    void ApplyForceAt(Vector3 force, Vector3 relative, ForceMode mode);
    void WritePoseToTransform();

    Vector3 centerOfMass_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> children_;  // compound children, by instance id
    bool compoundDirty_ = true;
    bool inWorld_ = false;
    Applied applied_;
    uint64_t stamp_ = 0;  // transform stamp after our last write
    bool hasMoveTarget_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool moveRotationSet_ = false;
    std::unique_ptr<VehicleRig> vehicle_;  // created by the first WheelCollider
    std::vector<std::unique_ptr<TriggerSet>> triggerSets_;
    struct PoseWatch final : TransformListener {
        Rigidbody* self = nullptr;
        void OnTransformChanged(Transform& t, unsigned change, const Transform& origin) override;
    } watch_;
    bool queued_ = false;
    bool writing_ = false;  // the step is writing its pose to the transform
};

}  // namespace engine
