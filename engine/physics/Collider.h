#pragma once
// Collision shapes. A collider below a Rigidbody (on its object or a child) becomes part of
// that body's compound shape; one without a Rigidbody in its parents is static. Triggers
// never push anything: they report OnTriggerEnter/Stay/Exit after each physics step (see
// PhysicsWorld.h for the exact rules). The object's layer is the collider's layer.
//
// Poses, parents and layers are picked up before the next physics step or query, by telling
// the physics world of the change (only what changed is looked at). Fields are plain members:
// set them when adding the collider (they are read at its first step), or call FieldsChanged
// after changing size, centre or isTrigger later.
#include <array>
#include <memory>
#include <vector>

#include "engine/runtime/Hierarchy.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct TriggerSet;
struct StaticCell;
struct PhysicsAccess;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center;  // in the object's local space

    // The rigid body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds (empty at the object's position when not in the world).
    Bounds bounds() const;
    // Has the fields (size, centre, radius, isTrigger, ...) read again before the next step.
    void FieldsChanged();

    void OnEnable() override;
    void OnDisable() override;

protected:
    using ShapeKey = std::array<float, 8>;
    // Builds the Bullet shape for the given world scale, centred on the collider's centre.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) = 0;
    // Everything CreateShape depends on besides scale; a change rebuilds the shape.
    virtual ShapeKey Key() const = 0;
    // Mesh colliders cannot join a compound (their own collision object follows the body).
    virtual bool CanJoinCompound() const { return true; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    friend class Rigidbody;
    // Bookkeeping owned by PhysicsWorld.
    bool registered_ = false;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject>
        object_;                  // own object: a static trigger or mesh, a mesh on a body
    Rigidbody* owner_ = nullptr;  // body the collider is attached to
    bool inCompound_ = false;
    TriggerSet* set_ = nullptr;   // the body's trigger set holding our shape
    StaticCell* cell_ = nullptr;  // the compound of static colliders holding our shape
    int childIndex_ = -1;
    uint64_t stamp_ = 0;      // transform stamp (relative to the body's in a compound)
    uint64_t structure_ = 0;  // PhysicsWorld structure version at attach time
    ShapeKey key_{};
    Vector3 scale_;
    bool trigger_ = false;
    int layer_ = 0;
    // Changes of the transform since the last sync, and whether the world has us queued.
    struct PoseWatch final : TransformListener {
        Collider* self = nullptr;
        void OnTransformChanged(Transform& t, unsigned change, const Transform& origin) override;
    } watch_;
    unsigned pending_ = 0;
    bool queued_ = false;
};

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
    std::string TypeName() const override { return "BoxCollider"; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) override;
    ShapeKey Key() const override { return {size.x, size.y, size.z}; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    std::string TypeName() const override { return "SphereCollider"; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) override;
    ShapeKey Key() const override { return {radius}; }
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis: 0 = X, 1 = Y, 2 = Z
    std::string TypeName() const override { return "CapsuleCollider"; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) override;
    ShapeKey Key() const override { return {radius, height, static_cast<float>(direction)}; }
};

// Static triangle mesh. With a Rigidbody in its parents it follows the body's pose as a
// kinematic object and never adds mass.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
    // Replaces the mesh; it is rebuilt before the next step.
    void SetMesh(std::vector<Vector3> v, std::vector<int> i);
    std::string TypeName() const override { return "MeshCollider"; }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) override;
    ShapeKey Key() const override {
        return {static_cast<float>(vertices.size()), static_cast<float>(indices.size()),
                static_cast<float>(version_)};
    }
    bool CanJoinCompound() const override { return false; }

private:
    int version_ = 0;
    std::vector<float> scaled_;
    std::vector<int> triangles_;
    std::unique_ptr<btTriangleIndexVertexArray> array_;
};

}  // namespace engine
