/*
 * Answers ray, overlap and sphere-sweep queries by running a Bullet test with a collector
 * callback. Each query checks its input, brings the physics world up to date through SyncedWorld,
 * sets the collector's filter and then hands it to Bullet. The collectors turn each reported
 * object and child index back into a Collider, drop it if Accept refuses, and keep either the
 * nearest hit or a list. Lists are sorted here, with instance ids breaking ties, because Bullet's
 * reporting order carries no meaning for callers.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::queriesHitTriggers = true;
bool Physics::autoSyncTransforms = false;

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

namespace {

using bt::FromBt;
using bt::ToBt;

// The default maxDistance is infinite, and infinity times a zero direction component is NaN, so
// lengths are capped before the end point is computed.
constexpr float kFarthest = 100000.0f;  // Bullet needs a finite ray

bool WantTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// Final filter on a single collider, needed because Bullet's own filter works on whole collision
// objects. With DefaultRaycastLayers (0xFFFFFFFB), a collider on layer 2 gives (mask >> 2) & 1 = 0
// and is refused.
bool Accept(const Collider* c, uint32_t mask, bool triggers) {
    if (!c) return false;
    if (!((mask >> phys::LayerOf(c)) & 1u)) return false;
    return triggers || !phys::IsTrigger(c);
}

// Strict ordering for std::sort and for choosing the nearest hit; the id decides only when
// distances are exactly equal.
bool Closer(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->InstanceId() < b.collider->InstanceId();
}

RaycastHit MakeHit(Collider* c, Vector3 point, Vector3 normal, float distance) {
    return {point, normal.normalized(), distance, c, phys::OwnerOf(c)};
}

btDiscreteDynamicsWorld* SyncedWorld() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncForQuery();
    return w.bulletWorld();
}

// The members without initialisers are filled in by CastRay before the test starts. If it returns
// early they stay unset, but hits and nearest are then empty and nothing else is read.
struct RayCollector : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers;
    bool nearestOnly;
    float length;
    Vector3 from, to;
    std::vector<RaycastHit> hits;       // every hit (RaycastAll)
    std::optional<RaycastHit> nearest;  // the nearest only (Raycast: no allocation per ray)

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // No shape info means there is no child index, which is passed on as -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Resolve(r.m_collisionObject, child);
        // Returning the fraction unchanged keeps a refused collider from shortening the ray, so
        // objects behind it can still be hit.
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // The fraction runs from 0 at the origin to 1 at the end: with length 50, f = 0.2 is a
        // distance of 10.
        float f = r.m_hitFraction;
        RaycastHit hit = MakeHit(c, Vector3::LerpUnclamped(from, to, f), FromBt(n), f * length);
        if (!nearestOnly) {
            hits.push_back(hit);
            // Leaves the ray at full length, so that hits farther along are reported as well.
            return 1;
        }
        if (!nearest || Closer(hit, *nearest)) nearest = hit;
        // Shortens the ray to this hit, letting Bullet skip what lies beyond it.
        m_closestHitFraction = std::min(m_closestHitFraction, f);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// Casts the ray into `cb` (nothing when the direction or the distance is none).
void CastRay(RayCollector& cb, Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
             QueryTriggerInteraction q, bool nearestOnly) {
    Vector3 dir = direction.normalized();
    // Writing the test as !(x > 0) also turns away a NaN distance, which x <= 0 would let through.
    // Rejected rays return before the world is synced.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return;
    float length = std::min(maxDistance, kFarthest);
    btDiscreteDynamicsWorld* world = SyncedWorld();
    cb.mask = mask;
    cb.triggers = WantTriggers(q);
    // The broadphase must pass all groups when triggers count. Otherwise the solid mask thins out
    // candidates early, and Accept still checks each collider.
    cb.m_collisionFilterMask = cb.triggers ? btBroadphaseProxy::AllFilter : phys::kSolidMask;
    cb.nearestOnly = nearestOnly;
    cb.length = length;
    cb.from = origin;
    cb.to = origin + dir * length;
    world->rayTest(ToBt(cb.from), ToBt(cb.to), cb);
}

std::vector<RaycastHit> CastRayAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   uint32_t mask, QueryTriggerInteraction q) {
    RayCollector cb;
    CastRay(cb, origin, direction, maxDistance, mask, q, false);
    // Sorting first means the first hit seen for a collider is its nearest: a mesh crossed at 3
    // and 7 with another collider at 5 yields 3, then 5.
    std::sort(cb.hits.begin(), cb.hits.end(), Closer);
    // One hit per collider (a mesh can be crossed more than once): keep its nearest.
    std::vector<RaycastHit> out;
    for (auto& h : cb.hits)
        if (std::none_of(out.begin(), out.end(),
                         [&](const RaycastHit& o) { return o.collider == h.collider; }))
            out.push_back(h);
    return out;
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    bool triggers = false;
    std::vector<Collider*> found;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet can also report pairs that are close but apart; a positive distance is a gap, not
        // a touch.
        if (cp.getDistance() > 0) return 0;
        // The probe may arrive on either side, so the other object and its child index must be
        // taken from the same side.
        bool probeIs0 = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::Resolve(other, probeIs0 ? index1 : index0);
        // One collider can produce several contact points, yet it is listed once.
        if (Accept(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

std::vector<Collider*> Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation,
                               uint32_t mask, QueryTriggerInteraction q) {
    btDiscreteDynamicsWorld* world = SyncedWorld();
    // The probe lives on the stack and is never added to the world; it borrows the caller's shape,
    // which must outlive this call.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(bt::MakeTransform(center, rotation));
    OverlapCollector cb;
    cb.probe = &probe;
    cb.mask = mask;
    cb.triggers = WantTriggers(q);
    cb.m_collisionFilterMask = cb.triggers ? btBroadphaseProxy::AllFilter : phys::kSolidMask;
    world->contactTest(&probe, cb);
    // Ranks by the centre of the collider's bounds, not its closest surface. A wide floor centred
    // 20 m away comes after a crate centred 1 m away, even if the query touches both.
    auto distance = [&](const Collider* c) { return (c->bounds().center - center).sqrMagnitude(); };
    std::sort(cb.found.begin(), cb.found.end(), [&](const Collider* a, const Collider* b) {
        float da = distance(a), db = distance(b);
        if (da != db) return da < db;
        return a->InstanceId() < b->InstanceId();
    });
    return cb.found;
}

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    uint32_t mask = 0;
    bool triggers = false;
    float length = 0;
    std::optional<RaycastHit> best;
    Vector3 from, to;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::Resolve(r.m_hitCollisionObject, child);
        if (!Accept(c, mask, triggers)) return m_closestHitFraction;
        float f = r.m_hitFraction;
        // Skipped without shortening the sweep, so a collider farther along can still be found.
        if (f <= 0) return m_closestHitFraction;  // already overlapping at the start
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // With length 20 and f = 0.25, the sphere's centre has travelled 5. The normal may need
        // rotating into world space, while the hit point is used as it comes.
        RaycastHit hit = MakeHit(c, FromBt(r.m_hitPointLocal), FromBt(n), f * length);
        if (!best || Closer(hit, *best)) best = hit;
        m_closestHitFraction = std::min(m_closestHitFraction, f);
        return m_closestHitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           uint32_t mask, QueryTriggerInteraction q) {
    RayCollector cb;
    // An unusable ray and a ray that hits nothing both end as an empty optional.
    CastRay(cb, origin, direction, maxDistance, mask, q, true);
    return cb.nearest;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t mask, QueryTriggerInteraction q) {
    return CastRayAll(origin, direction, maxDistance, mask, q);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t mask,
                                              QueryTriggerInteraction q) {
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    return Overlap(sphere, center, Quaternion::identity(), mask, q);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents,
                                           Quaternion orientation, uint32_t mask,
                                           QueryTriggerInteraction q) {
    // Negative extents are mirrored and flat ones get a minimum thickness: (-1, 0, 2) becomes (1,
    // 0.0001, 2).
    Vector3 half = Vector3::Max(phys::Abs(halfExtents), Vector3::one() * 1e-4f);
    btBoxShape box(ToBt(half));
    // Bullet takes the margin out of the box's inner size, so it has to stay below the smallest
    // half extent. A half extent of 0.1 gives a margin of 0.02, while a box with halves of 1 keeps
    // 0.04.
    box.setMargin(std::min({0.04f, half.x * 0.2f, half.y * 0.2f, half.z * 0.2f}));
    return Overlap(box, center, orientation, mask, q);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance, uint32_t mask,
                                              QueryTriggerInteraction q) {
    Vector3 dir = direction.normalized();
    // Same input checks as CastRay, plus the radius, again made before syncing.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    float length = std::min(maxDistance, kFarthest);
    btDiscreteDynamicsWorld* world = SyncedWorld();
    btSphereShape sphere(radius);
    SweepCollector cb;
    cb.mask = mask;
    cb.triggers = WantTriggers(q);
    cb.m_collisionFilterMask = cb.triggers ? btBroadphaseProxy::AllFilter : phys::kSolidMask;
    cb.length = length;
    // A sphere looks the same in any orientation, so both ends of the sweep use the identity
    // rotation.
    btTransform from = bt::MakeTransform(origin, Quaternion::identity());
    btTransform to = bt::MakeTransform(origin + dir * length, Quaternion::identity());
    world->convexSweepTest(&sphere, from, to, cb);
    return cb.best;
}

}  // namespace engine
