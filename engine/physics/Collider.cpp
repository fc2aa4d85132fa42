/*
 * Turns collider fields and world scale into Bullet shapes, and enters or removes colliders from
 * the physics world as they are enabled, disabled or destroyed. The world owns the resulting
 * state, such as shape_ and owner_, so the queries here need a fallback for when no shape exists
 * yet. Each CreateShape clamps sizes that Bullet could not handle.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace phys {
// Carries position and rotation only; scale is already built into the shape by CreateShape.
btTransform ColliderWorldTransform(const Collider* c) {
    const Transform* t = c->transform();
    return bt::MakeTransform(t->TransformPoint(c->center), t->rotation());
}
}  // namespace phys

Collider::Collider() = default;

Collider::~Collider() {
    if (registered_)
        if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(this);
}

void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // owner_ counts only once the collider is registered and has a shape; until then the body is
    // looked up directly.
    return registered_ && shape_ ? owner_ : phys::FindBody(this);
}

Bounds Collider::bounds() const {
    if (!shape_) return {transform()->position(), Vector3::zero()};
    btTransform t = phys::ColliderWorldTransform(this);
    btVector3 lo, hi;
    shape_->getAabb(t, lo, hi);
    Vector3 a = bt::FromBt(lo), b = bt::FromBt(hi);
    // Corners become centre and half size: -1 and 3 give 1 and 2.
    return {(a + b) * 0.5f, (b - a) * 0.5f};
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) {
    // A mirrored scale must not give a negative size, and the floor below keeps a flat box from
    // having zero thickness.
    Vector3 half = phys::Abs(Vector3::Scale(size, scale)) * 0.5f;
    half = Vector3::Max(half, Vector3::one() * 1e-4f);
    auto box = std::make_unique<btBoxShape>(bt::ToBt(half));
    // Bullet keeps the margin inside the box; small boxes need a smaller one.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half size of 0.1 gives a margin of 0.02; from 0.2 upward it stays at 0.04.
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    return box;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) {
    // A Bullet sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 2,
    // 3) gives 1.5.
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(1e-4f, std::fabs(radius) * s));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) {
    int axis = direction < 0 || direction > 2 ? 1 : direction;
    float radial = axis == 0   ? std::max(scale.y, scale.z)
                   : axis == 1 ? std::max(scale.x, scale.z)
                               : std::max(scale.x, scale.y);
    float r = std::max(1e-4f, std::fabs(radius) * radial);
    float h = std::fabs(height) * scale[axis];
    // Bullet measures a capsule without its caps: height 2 and radius 0.5 leave a cylinder of 1.
    // With nothing left, a sphere is used.
    float cylinder = h - 2.0f * r;
    if (cylinder <= 0) return std::make_unique<btSphereShape>(r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape refers to our arrays: leave the world before they go.
    if (auto* w = PhysicsWorld::IfExists()) w->Unregister(this);
}

void MeshCollider::SetMesh(std::vector<Vector3> v, std::vector<int> i) {
    vertices = std::move(v);
    indices = std::move(i);
    // Makes Key() differ even when the new mesh has the same counts as the old one.
    ++version_;
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) {
    // An earlier shape reads these arrays through array_, so it must be out of use before they are
    // refilled.
    scaled_.clear();
    triangles_.clear();
    for (const Vector3& v : vertices) {
        scaled_.push_back(v.x * scale.x);
        scaled_.push_back(v.y * scale.y);
        scaled_.push_back(v.z * scale.z);
    }
    const int count = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    if (triangles_.size() != (indices.size() / 3) * 3 || indices.size() % 3 != 0)
        Log::Warning("MeshCollider '" + name() + "': skipped triangles with bad indices");
    if (triangles_.empty()) {
        // Bullet cannot build a tree over nothing; an empty mesh touches nothing.
        array_.reset();
        auto empty = std::make_unique<btCompoundShape>(true, 0);
        return empty;
    }
    // Bullet keeps these pointers and copies nothing, so both vectors must stay unchanged while
    // the shape lives.
    array_ = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(triangles_.size() / 3),
                                                          triangles_.data(), 3 * sizeof(int), count,
                                                          scaled_.data(), 3 * sizeof(float));
    return std::make_unique<btBvhTriangleMeshShape>(array_.get(), true);
}

}  // namespace engine
