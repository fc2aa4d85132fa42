#pragma once
// Helpers shared by the physics sources (not for game code): how our components map onto
// Bullet objects and poses.
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticCell.h"

namespace engine {

struct PhysicsAccess {
    static int LayerOf(const Collider* c) { return c->layer_; }
    static int LayerOf(const Rigidbody* rb) { return rb->applied_.layer; }
    static Rigidbody* OwnerOf(const Collider* c) { return c->owner_; }
    static bool IsTrigger(const Collider* c) { return c->trigger_; }
    static bool InWorld(const Collider* c) { return c->shape_ != nullptr; }
    static bool InCompound(const Collider* c) { return c->inCompound_; }
    static const btCollisionObject* ObjectOf(const Collider* c) {
        if (c->object_) return c->object_.get();
        if (c->set_) return c->set_->object.get();
        if (c->cell_) return c->cell_->object.get();
        return c->owner_ ? c->owner_->body_.get() : nullptr;
    }
    static int ChildIndex(const Collider* c) { return c->childIndex_; }
    static const btCollisionShape* ShapeOf(const Collider* c) { return c->shape_.get(); }
    static Vector3 CenterOfMass(const Rigidbody* rb) { return rb->centerOfMass_; }
};

namespace phys {

// btCollisionObject user indices of our objects (other code may add its own objects).
enum : int {
    kColliderObject = 0x50480001,
    kBodyObject = 0x50480002,
    kTriggerSetObject = 0x50480003,
    kStaticCellObject = 0x50480004
};

// Broadphase groups: triggers live in their own, so rays and sweeps that ask for solid
// objects only (wheels, the walking player, queries not hitting triggers) never test them.
// Pairs between our own objects are decided by the world's pair filter, not by these.
constexpr int kSolidGroup = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kSolidMask = btBroadphaseProxy::AllFilter & ~kTriggerGroup;

inline int LayerOf(const Collider* c) {
    return PhysicsAccess::LayerOf(c);
}
inline int LayerOf(const Rigidbody* rb) {
    return PhysicsAccess::LayerOf(rb);
}
inline Rigidbody* OwnerOf(const Collider* c) {
    return PhysicsAccess::OwnerOf(c);
}
inline bool IsTrigger(const Collider* c) {
    return PhysicsAccess::IsTrigger(c);
}

inline Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The nearest enabled Rigidbody on this object or its parents.
Rigidbody* FindBody(const Component* c);

// Bullet's body frame sits at the centre of mass.
btTransform BodyTransformFromObject(const Rigidbody* rb);
// World pose of the collider's shape: the object's pose moved to its (scaled) centre.
btTransform ColliderWorldTransform(const Collider* c);
// Mass, inertia, gravity, kinematic flag and axis locks from the component's fields.
void ApplyMassProperties(Rigidbody* rb);

// What tells a collider moved: its transform's stamp, or in a compound the count of local
// changes between it and its body (the body moving it is not a change of its own).
inline uint64_t PoseStamp(const Collider* c, const Rigidbody* owner, bool inCompound) {
    const Transform* t = c->transform();
    uint64_t stamp = t->changeStamp();  // also reads the pose, so the next change is heard
    if (!inCompound) return stamp;
    uint64_t relative = 0;
    for (const Transform* up = t; up && up != owner->transform(); up = up->parent())
        relative += up->localChangeCount();
    return relative;
}

}  // namespace phys
}  // namespace engine
