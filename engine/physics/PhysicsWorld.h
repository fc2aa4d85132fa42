#pragma once
// The Bullet world behind every Rigidbody and Collider, stepped once per fixed step
// (0.02 s, no substeps, gravity (0, -9.81, 0)) as an engine System.
//
// Each fixed step: FixedUpdate runs; then Sync (new, changed and moved colliders and bodies
// are brought into Bullet; poses set from code teleport), one Bullet step, poses written back,
// then trigger and collision callbacks.
//
// Only what changed is looked at: colliders and bodies watch their transforms and queue
// themselves when a pose, parent or layer changes, so objects that never move (the city's
// static boxes) cost nothing per step or query.
//
// Callbacks: contacts are gathered per pair of colliders. Solid colliders of one rigid body
// count as that body (a car with several colliders enters and leaves once); a trigger always
// counts as itself. Each pair is reported once on enter, every step while it lasts (triggers:
// OnTriggerStay) and once on exit, to every enabled component on both colliders' objects and
// on their rigid bodies' objects. A pair that ends because one of its colliders was disabled
// or destroyed sends no exit. Pairs of layers the layer matrix ignores never meet. Events go
// out in order of the pair's instance ids, so runs repeat exactly.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/StaticCell.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Rigidbody;
class ConfigurableJoint;
class WheelCollider;
struct TriggerSet;

class PhysicsWorld : public System {
public:
    // The world of the running engine::World; created (and registered as a System) on first
    // use, and again after engine::World::Reset().
    static PhysicsWorld& Get();
    // The instance if it exists and belongs to the current engine::World, else null. Never
    // creates one (safe from destructors).
    static PhysicsWorld* IfExists();

    btDiscreteDynamicsWorld* bulletWorld() const { return world_.get(); }

    void FixedStep(float dt) override;
    // The rigid bodies in the world (enabled, on active objects).
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }
    // Brings Bullet up to date with the scene (run before each step): what was queued, and
    // every body's settings (mass, kinematic, ...), joints and wheels.
    void Sync();
    // Brings in at once only the colliders and bodies that changed since the last sync (the
    // walking player's sweeps call it every frame).
    void SyncChanged();
    // What queries call: SyncChanged when something was added or removed, on the first query
    // of a frame or after a step, and always when Physics::autoSyncTransforms is set; poses
    // set later in the frame are seen by queries after Physics::SyncTransforms.
    void SyncForQuery();
    // Queued changes waiting for the next sync (for tests and benchmarks).
    size_t pendingCount() const { return changedColliders_.size() + changedBodies_.size(); }

    // Number of fixed steps taken since creation.
    int64_t stepCount() const { return steps_; }
    // Compound objects holding the static colliders (StaticCell.h), and how many times one
    // was built (for tests and benchmarks).
    size_t staticCellCount() const { return cells_.size(); }
    int64_t staticCellBuilds() const { return cellBuilds_; }

    // --- used by the components
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(ConfigurableJoint* j);
    void Unregister(ConfigurableJoint* j);
    void Register(WheelCollider* w);
    void Unregister(WheelCollider* w);
    // The collider a Bullet hit refers to (child index for compounds), or null.
    static Collider* Resolve(const btCollisionObject* object, int childIndex);
    // Told by a collider's or body's transform watch (no pose may be read here).
    void Queue(Collider* c, unsigned change);
    void Queue(Rigidbody* rb);

    ~PhysicsWorld() override;

private:
    PhysicsWorld();
    void Rebuild();
    void Clear();
    void Attach(Collider* c);
    void Detach(Collider* c);
    void SyncBody(Rigidbody* rb);
    void RebuildCompound(Rigidbody* rb);
    void AddBodyToWorld(Rigidbody* rb);
    void RemoveBodyFromWorld(Rigidbody* rb);
    void AddObject(Collider* c);
    void UpdateColliderPose(Collider* c);
    void SyncCollider(Collider* c, unsigned change);
    void RebuildTriggerSet(TriggerSet* set);
    void MoveTriggerSets(Rigidbody* rb);
    void SyncQueued();
    void QueueSubtree(Transform* t);
    void RebalanceIfNeeded();
    static StaticCellKey CellKeyOf(const Collider* c);
    void JoinCell(Collider* c);
    void LeaveCell(Collider* c);
    void MoveInCell(Collider* c);
    void BuildCells();
    void BuildCell(StaticCell* cell);
    void ClearCells();
    void DispatchContacts();

    struct Pair {
        std::pair<uint64_t, uint64_t> key;
        bool trigger = false;
        Ref<Collider> a, b;  // representatives reported to each side
        std::vector<Ref<Collider>> members;
        Vector3 impulse;                                  // on a, this step
        std::vector<std::pair<Vector3, Vector3>> points;  // point, normal toward a
        std::vector<float> separations;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;

    World* owner_ = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<ConfigurableJoint*> joints_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Collider*> changedColliders_;
    std::vector<Rigidbody*> changedBodies_;
    // The touching pairs of the last step and of the one before, sorted by key. Their slots
    // (and the vectors inside) are reused from step to step, like the other buffers of the
    // contact dispatch, so a step in which contacts go on allocates nothing.
    struct Contact {
        PairKey key;
        size_t order;  // manifold order, kept within a pair
        Collider *a, *b;
        bool trigger;
        Vector3 impulse, point, normal;
        float separation;
    };
    std::vector<Pair> pairs_, previousPairs_;
    size_t pairCount_ = 0, previousCount_ = 0;
    std::vector<Contact> contacts_;
    std::vector<std::pair<Collider*, Collider*>> candidates_;
    std::vector<Ref<Component>> receiversA_, receiversB_;
    Collision collisionA_, collisionB_;
    std::map<StaticCellKey, std::unique_ptr<StaticCell>> cells_;
    std::vector<StaticCell*> dirtyCells_;
    int64_t cellBuilds_ = 0;
    uint64_t structure_ = 1;  // bumps when bodies come or go: colliders re-find their owner
    uint32_t layersVersion_ = 0;
    int64_t steps_ = 0;
    bool inStep_ = false;
    int staticsAdded_ = 0;        // since the broadphase trees were last rebuilt
    int64_t lastStaticStep_ = 0;  // the step the last of them came in
    bool dirty_ = true;           // colliders or bodies came or went since the last sync
    int64_t syncedFrame_ = -1, syncedStep_ = -1;
};

}  // namespace engine
