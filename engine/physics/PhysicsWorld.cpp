/*
 * Owns the Bullet world behind the physics components and runs its fixed step. Registered
 * colliders are attached to a body's compound, a per-layer trigger set, a static cell or an object
 * of their own, and user indices and pointers on the Bullet objects lead back to them. Attaching
 * stores copies of the fields and pose stamps it used, and later syncs compare these with the live
 * values to decide between a cheap pose update and a full reattach. A step runs in a fixed order:
 * scene changes go into Bullet, Bullet steps, poses go back to the transforms, then contacts are
 * dispatched. Bullet holds raw pointers to shapes and bodies, so anything freed must leave the
 * world or its compound first.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
namespace {

// Holds the single instance as a plain pointer, null until the first Get(), so IfExists() can look
// without creating anything.
PhysicsWorld*& Slot() {
    static PhysicsWorld* instance = nullptr;
    return instance;
}

// What the pair filter needs to know about a Bullet object. The defaults describe a foreign
// object: ours stays false and the other fields mean nothing.
struct ObjectInfo {
    bool ours = false;
    int layer = 0;
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
};

// Reads the layer and trigger flag stored at the last attach or sync, not the live component
// fields. A changed layer therefore reaches the filter only once the object has been synced.
// Colliders, trigger sets and cells are never dynamic; a body is dynamic unless Bullet has it
// flagged static or kinematic.
ObjectInfo Describe(const btCollisionObject* o) {
    ObjectInfo info;
    if (o->getUserIndex() == phys::kColliderObject) {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        info = {true, phys::LayerOf(c), phys::OwnerOf(c), phys::IsTrigger(c), false};
    } else if (o->getUserIndex() == phys::kBodyObject) {
        auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        info = {true, phys::LayerOf(rb), rb, false, !o->isStaticOrKinematicObject()};
    } else if (o->getUserIndex() == phys::kTriggerSetObject) {
        auto* set = static_cast<const TriggerSet*>(o->getUserPointer());
        info = {true, set->layer, set->body, true, false};
    } else if (o->getUserIndex() == phys::kStaticCellObject) {
        auto* cell = static_cast<const StaticCell*>(o->getUserPointer());
        info = {true, cell->key.layer, nullptr, false, false};
    }
    return info;
}

// Which pairs of objects Bullet may even look at: the layer matrix, never a body with itself,
// and nothing between two non-dynamic objects (static and kinematic things never touch)
// unless one is a trigger on a rigid body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        ObjectInfo ia = Describe(a), ib = Describe(b);
        if (!ia.ours || !ib.ours)  // objects other code added to the Bullet world directly
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        if (ia.body && ia.body == ib.body) return false;
        if (!Layers::Collides(ia.layer, ib.layer)) return false;
        if (ia.dynamic || ib.dynamic) return true;
        // Neither side is dynamic here. A trigger without a body against a kinematic body passes,
        // since the trigger and the body may be on different sides; two triggers without bodies
        // fail, and so does a kinematic body against a static cell.
        return (ia.trigger || ib.trigger) && (ia.body || ib.body);
    }
};

// Bullet refreshes the bounds of every object in the world each step; ours only refreshes
// those of moving bodies. Colliders with objects of their own get new bounds when they are
// moved (UpdateColliderPose), so a static city costs nothing per step however large it is.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Sleeping bodies are skipped too and keep their last bounds, so code that moves a body
    // outside the step has to call updateSingleAabb itself, as SyncBody does.
    void updateAabbs() override {
        BT_PROFILE("updateAabbs");
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) updateSingleAabb(body);
        }
    }
};

}  // namespace

using phys::PoseStamp;

PhysicsWorld& PhysicsWorld::Get() {
    PhysicsWorld*& p = Slot();
    // Never freed: components may outlive any one engine::World and unregister late.
    if (!p) p = new PhysicsWorld();
    World& w = World::Get();
    const auto& systems = w.systems();
    // Looking through the system list as well as comparing the address catches a new World that
    // was created where an old one used to be. Either mismatch rebuilds the Bullet world from
    // scratch, which unregisters whatever was still registered.
    if (p->owner_ != &w || std::find(systems.begin(), systems.end(), p) == systems.end()) {
        p->Rebuild();
        p->owner_ = &w;
        w.AddSystem(p, 0);
    }
    return *p;
}

// Returns null before the first Get() and never binds to the current World, so listeners and field
// setters can call it without bringing physics to life.
PhysicsWorld* PhysicsWorld::IfExists() {
    return Slot();
}

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    Clear();
}

// Each Unregister removes the element it was given, which is what ends these loops. Joints and
// wheels go first while the bodies still exist, and colliders go before bodies so that removing a
// body finds no colliders left to queue again.
void PhysicsWorld::Clear() {
    while (!joints_.empty()) Unregister(joints_.back());
    while (!wheels_.empty()) Unregister(wheels_.back());
    while (!colliders_.empty()) Unregister(colliders_.back());
    while (!bodies_.empty()) Unregister(bodies_.back());
    ClearCells();
    pairs_.clear();
    previousPairs_.clear();
    pairCount_ = previousCount_ = 0;
    // The world goes before the parts it was built from: its destructor still uses the broadphase
    // and dispatcher to release the proxies of objects left inside.
    world_.reset();
    solver_.reset();
    filter_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void PhysicsWorld::Rebuild() {
    Clear();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // New pairs of moved objects are looked for once per step, not at every move.
    broadphase->m_deferedcollide = true;
    broadphase_ = std::move(broadphase);
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                         config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Recorded here so that the first Sync does not take the layer matrix for changed and filter
    // the pairs again.
    layersVersion_ = Layers::version();
    steps_ = 0;
}

// --- registration

void PhysicsWorld::Register(Collider* c) {
    if (c->registered_) return;
    dirty_ = true;
    c->registered_ = true;
    colliders_.push_back(c);
    // Must be set before Attach, which starts the watch; the callback reaches the collider through
    // self.
    c->watch_.self = c;
    Attach(c);  // also watches the transform
    // Fields set just after adding the collider are read at the next sync.
    Queue(c, TransformListener::kParent);
}

// Detaches first, then stops the watch, so no later transform change can queue the collider again.
void PhysicsWorld::Unregister(Collider* c) {
    if (!c->registered_) return;
    dirty_ = true;
    Detach(c);
    c->registered_ = false;
    c->watch_.Watch(nullptr);
    // The queue holds raw pointers, so an entry left behind would be read by the next sync after
    // the component is gone.
    if (c->queued_) {
        std::erase(changedColliders_, c);
        c->queued_ = false;
        c->pending_ = 0;
    }
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

void PhysicsWorld::Register(Rigidbody* rb) {
    // A non-null body_ is what marks a Rigidbody as registered; a second call does nothing.
    if (rb->body_) return;
    dirty_ = true;
    rb->compound_ = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, rb->compound_.get());
    rb->body_ = std::make_unique<btRigidBody>(info);
    rb->body_->setUserIndex(phys::kBodyObject);
    rb->body_->setUserPointer(rb);
    rb->body_->setWorldTransform(phys::BodyTransformFromObject(rb));
    rb->body_->setInterpolationWorldTransform(rb->body_->getWorldTransform());
    rb->stamp_ = rb->transform()->changeStamp();
    // Blank applied values and a dirty compound make the SyncBody call below build the shape, set
    // the mass and add the body to the world.
    rb->applied_ = {};
    rb->compoundDirty_ = true;
    bodies_.push_back(rb);
    ++structure_;
    rb->watch_.self = rb;
    rb->watch_.Watch(rb->transform());
    rb->transform()->SetAnchor(true);
    SyncBody(rb);
    // Colliders registered earlier may sit in static cells or on a parent's body; they look for
    // their nearest body again at the next sync.
    QueueSubtree(rb->transform());
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (!rb->body_) return;
    dirty_ = true;
    // Constraints and the vehicle refer to the Bullet body, so they are dropped while it still
    // exists.
    for (ConfigurableJoint* j : joints_) j->DropConstraintIfUses(rb->body_.get(), *world_);
    rb->vehicle_.reset();
    if (rb->watch_.watched()) rb->transform()->SetAnchor(false);
    rb->watch_.Watch(nullptr);
    if (rb->queued_) {
        std::erase(changedBodies_, rb);
        rb->queued_ = false;
    }
    for (Collider* c : std::vector<Collider*>(colliders_))
        if (c->owner_ == rb) {
            Detach(c);  // attached again (static, or to another body) at the next sync
            Queue(c, TransformListener::kParent);
        }
    for (auto& set : rb->triggerSets_)  // emptied by the detaches above; left for safety
        if (set->inWorld) world_->removeCollisionObject(set->object.get());
    rb->triggerSets_.clear();
    RemoveBodyFromWorld(rb);
    // By now the body is out of the world and its colliders are detached. It is destroyed before
    // the compound it points at.
    rb->body_.reset();
    rb->compound_.reset();
    rb->children_.clear();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
    ++structure_;
}

void PhysicsWorld::Register(ConfigurableJoint* j) {
    // Only lists the joint, once however often it is called; Sync later calls SyncConstraint on
    // it.
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void PhysicsWorld::Unregister(ConfigurableJoint* j) {
    // Dereferences world_, so joints must be unregistered before Clear resets it.
    j->DropConstraint(*world_);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

void PhysicsWorld::Register(WheelCollider* w) {
    if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}

void PhysicsWorld::Unregister(WheelCollider* w) {
    w->LeaveRig();
    wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), w), wheels_.end());
}

// Turns a Bullet hit back into a component. Child indices match the order of children_ or members
// because the compounds are built in that order. With an index out of range, such as -1, a sole
// member is still returned, but with three members the answer is null, as it is for foreign
// objects.
Collider* PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == phys::kColliderObject)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() == phys::kBodyObject) {
        auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(rb->children_.size()))
            return rb->children_[static_cast<size_t>(childIndex)];
        if (rb->children_.size() == 1) return rb->children_.front();
    }
    if (object->getUserIndex() == phys::kTriggerSetObject) {
        auto* set = static_cast<TriggerSet*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(set->members.size()))
            return set->members[static_cast<size_t>(childIndex)];
        if (set->members.size() == 1) return set->members.front();
    }
    if (object->getUserIndex() == phys::kStaticCellObject) {
        auto* cell = static_cast<StaticCell*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(cell->members.size()))
            return cell->members[static_cast<size_t>(childIndex)];
        if (cell->members.size() == 1) return cell->members.front();
    }
    return nullptr;
}

// --- attaching colliders

void PhysicsWorld::AddObject(Collider* c) {
    world_->addCollisionObject(c->object_.get(),
                               c->trigger_ ? phys::kTriggerGroup : phys::kSolidGroup,
                               btBroadphaseProxy::AllFilter);
}

// Chooses one of four homes. Shapes that can join a compound go to the body's compound if solid,
// to a trigger set if a trigger on a body, or to a static cell if solid without a body. The rest,
// including triggers without a body, get their own object. The collider must be detached
// beforehand, since nothing from an earlier home is released here.
void PhysicsWorld::Attach(Collider* c) {
    Rigidbody* rb = phys::FindBody(c);
    c->owner_ = rb;
    // From here to key_ and scale_ the values used are remembered; SyncCollider reattaches when
    // one of them no longer matches.
    c->trigger_ = c->isTrigger;
    c->layer_ = c->gameObject()->layer();
    c->key_ = c->Key();
    c->scale_ = phys::Abs(c->transform()->lossyScale());
    c->structure_ = structure_;
    c->shape_ = c->CreateShape(c->scale_);
    if (rb && !c->trigger_ && c->CanJoinCompound()) {
        c->inCompound_ = true;
        // Kept sorted by instance id, so child order does not depend on the order of attaching:
        // with ids 4 and 9 present, 7 goes in at index 1.
        auto& kids = rb->children_;
        auto at = std::lower_bound(kids.begin(), kids.end(), c, [](Collider* x, Collider* y) {
            return x->InstanceId() < y->InstanceId();
        });
        kids.insert(at, c);
        rb->compoundDirty_ = true;
        Queue(rb);  // rebuilt by the body's sync
        c->stamp_ = PoseStamp(c, rb, true);
        c->watch_.Watch(c->transform(), true);  // the body moving it is no change of its own
        return;
    }
    c->inCompound_ = false;
    if (rb && c->trigger_ && c->CanJoinCompound()) {
        // One set per layer, because the pair filter sees a set as a single object with a single
        // layer.
        TriggerSet* set = nullptr;
        for (auto& s : rb->triggerSets_)
            if (s->layer == c->layer_) set = s.get();
        if (!set) {
            rb->triggerSets_.push_back(std::make_unique<TriggerSet>());
            set = rb->triggerSets_.back().get();
            set->body = rb;
            set->layer = c->layer_;
        }
        auto& kids = set->members;
        auto at = std::lower_bound(kids.begin(), kids.end(), c, [](Collider* x, Collider* y) {
            return x->InstanceId() < y->InstanceId();
        });
        kids.insert(at, c);
        c->set_ = set;
        // Done at once rather than queued; it also assigns the child index and the pose stamp,
        // which is why no stamp is taken here.
        RebuildTriggerSet(set);
        c->watch_.Watch(c->transform(), true);
        return;
    }
    if (!rb && !c->trigger_ && c->CanJoinCompound()) {
        c->stamp_ = PoseStamp(c, nullptr, false);
        JoinCell(c);  // built at the next sync
        c->watch_.Watch(c->transform(), false);
        return;
    }
    c->object_ = std::make_unique<btCollisionObject>();
    c->object_->setCollisionShape(c->shape_.get());
    c->object_->setUserIndex(phys::kColliderObject);
    c->object_->setUserPointer(c);
    // An object of its own on a body still has to follow it, so it is kinematic. Its stamp and
    // watch also react to the body's moves, unlike those of compound children.
    int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->trigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Keeps reporting bodies that fell asleep inside.
        c->object_->setActivationState(DISABLE_DEACTIVATION);
    }
    c->object_->setCollisionFlags(flags);
    c->object_->setWorldTransform(phys::ColliderWorldTransform(c));
    c->object_->setInterpolationWorldTransform(c->object_->getWorldTransform());
    c->stamp_ = PoseStamp(c, rb, false);
    AddObject(c);
    if (!rb) {
        // RebalanceIfNeeded waits for 32 such additions and 4 quiet steps: if the last one came at
        // step 100, the trees are rebuilt at step 104 at the earliest.
        ++staticsAdded_;
        lastStaticStep_ = steps_;
    }
    c->watch_.Watch(c->transform(), false);
}

// Takes the collider out of whichever home it has and frees its shape last, once nothing in Bullet
// points at it. The collider stays registered; a null shape_ tells the next sync to attach it
// again.
void PhysicsWorld::Detach(Collider* c) {
    if (c->inCompound_ && c->owner_) {
        Rigidbody* rb = c->owner_;
        rb->children_.erase(std::remove(rb->children_.begin(), rb->children_.end(), c),
                            rb->children_.end());
        // At once: the compound must not keep a pointer to the shape freed below.
        if (rb->body_) RebuildCompound(rb);
    }
    if (c->object_) {
        if (world_) world_->removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
    if (c->cell_) LeaveCell(c);
    if (TriggerSet* set = c->set_) {
        std::erase(set->members, c);
        // Cleared before the rebuild, which destroys the set if this was its last member; set must
        // not be used after that call.
        c->set_ = nullptr;
        // At once: the set's compound must not keep a pointer to the shape freed below.
        if (world_) RebuildTriggerSet(set);
    }
    c->shape_.reset();
    c->inCompound_ = false;
    c->owner_ = nullptr;
    c->childIndex_ = -1;
}

// The cheap path for a collider that moved but keeps its home. Compound and set children are moved
// relative to the body frame, cells handle their own members, and single objects get the world
// pose directly.
void PhysicsWorld::UpdateColliderPose(Collider* c) {
    if (TriggerSet* set = c->set_) {
        if (c->childIndex_ >= 0 && c->childIndex_ < set->shape->getNumChildShapes()) {
            btTransform local =
                set->body->body_->getWorldTransform().inverse() * phys::ColliderWorldTransform(c);
            set->shape->updateChildTransform(c->childIndex_, local, true);
            if (set->inWorld) world_->updateSingleAabb(set->object.get());
        }
        return;
    }
    if (c->inCompound_) {
        Rigidbody* rb = c->owner_;
        // A child waiting for the queued rebuild may have no index yet. Skipping it is harmless,
        // as the rebuild reads its current pose.
        if (c->childIndex_ >= 0 && rb->compound_ &&
            c->childIndex_ < rb->compound_->getNumChildShapes()) {
            btTransform local =
                phys::BodyTransformFromObject(rb).inverse() * phys::ColliderWorldTransform(c);
            // The last argument recomputes the compound's local bounds, which updateSingleAabb
            // then reads.
            rb->compound_->updateChildTransform(c->childIndex_, local, true);
            if (rb->inWorld_) world_->updateSingleAabb(rb->body_.get());
        }
        return;
    }
    if (c->cell_) {
        MoveInCell(c);
        return;
    }
    if (!c->object_) return;
    btTransform t = phys::ColliderWorldTransform(c);
    c->object_->setWorldTransform(t);
    c->object_->setInterpolationWorldTransform(t);
    world_->updateSingleAabb(c->object_.get());
}

// --- bodies

void PhysicsWorld::AddBodyToWorld(Rigidbody* rb) {
    // inWorld_ makes adding and removing repeatable, so callers need not track whether the body is
    // already in.
    if (rb->inWorld_) return;
    world_->addRigidBody(rb->body_.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    rb->inWorld_ = true;
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody* rb) {
    if (!rb->inWorld_) return;
    world_->removeRigidBody(rb->body_.get());
    rb->inWorld_ = false;
}

// Builds a new compound from children_ and renumbers the children. The body leaves the world
// meanwhile, so Bullet drops the pairs and contact data cached for the old child shapes.
void PhysicsWorld::RebuildCompound(Rigidbody* rb) {
    // Put back only if it was in: Detach relies on that, while SyncBody has already removed the
    // body and adds it itself.
    bool wasIn = rb->inWorld_;
    RemoveBodyFromWorld(rb);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb->children_.size()));
    btTransform bodyInv = phys::BodyTransformFromObject(rb).inverse();
    int index = 0;
    for (Collider* c : rb->children_) {
        compound->addChildShape(bodyInv * phys::ColliderWorldTransform(c), c->shape_.get());
        c->childIndex_ = index++;
        c->stamp_ = PoseStamp(c, rb, true);
    }
    // The body is pointed at the new shape before the assignment below frees the old one.
    rb->body_->setCollisionShape(compound.get());
    rb->compound_ = std::move(compound);
    rb->compoundDirty_ = false;
    phys::ApplyMassProperties(rb);
    if (wasIn) AddBodyToWorld(rb);
}

// Safe to repeat, since it acts only on differences: changed fields or shape first, then a pose
// set from code, then a pending kinematic move, which therefore wins over the pose.
void PhysicsWorld::SyncBody(Rigidbody* rb) {
    Rigidbody::Applied want{rb->mass, rb->useGravity, rb->isKinematic, rb->constraints,
                            rb->gameObject()->layer()};
    if (!(want == rb->applied_) || rb->compoundDirty_ || !rb->inWorld_) {
        // Bullet sorts bodies into lists and filters their pairs when they are added, so mass,
        // kinematic flag and layer are changed while the body is out.
        RemoveBodyFromWorld(rb);
        rb->applied_ = want;
        if (rb->compoundDirty_)
            RebuildCompound(rb);
        else
            phys::ApplyMassProperties(rb);
        AddBodyToWorld(rb);
    }
    uint64_t stamp = rb->transform()->changeStamp();
    if (stamp != rb->stamp_) {
        // Pose set from code: teleport, keeping the velocity.
        // A kinematic body moves there during the step and pushes what is in the way.
        btTransform t = phys::BodyTransformFromObject(rb);
        rb->body_->setWorldTransform(t);
        // Bullet takes a kinematic body's velocity from the gap between these two poses: 0.1 units
        // in a step of 0.02 s gives 5 units per second. Setting both would make that velocity
        // zero.
        if (!rb->isKinematic) rb->body_->setInterpolationWorldTransform(t);
        rb->body_->activate(true);
        world_->updateSingleAabb(rb->body_.get());
        rb->stamp_ = stamp;
        MoveTriggerSets(rb);
    }
    if (rb->hasMoveTarget_ && rb->isKinematic) {
        // Only the world transform moves: Bullet derives the kinematic velocity from the step.
        btTransform t = rb->body_->getWorldTransform();
        if (rb->moveRotationSet_) t.setRotation(bt::ToBt(rb->moveRotation_.normalized()));
        // The target is the object's position, but Bullet's frame sits at the centre of mass.
        // Without rotation, a target of (5, 0, 0) and a centre of (0, 1, 0) give an origin of (5,
        // 1, 0).
        t.setOrigin(bt::ToBt(rb->movePosition_ + rb->moveRotation_ * rb->centerOfMass_));
        rb->body_->setWorldTransform(t);
        world_->updateSingleAabb(rb->body_.get());
        MoveTriggerSets(rb);
    }
    // A request lasts for one sync only; on a body that is not kinematic it is dropped unused.
    rb->hasMoveTarget_ = false;
    rb->moveRotationSet_ = false;
}

// --- the step

void PhysicsWorld::FixedStep(float dt) {
    // A nested call made while a step is running returns at once.
    if (!world_ || inStep_) return;
    inStep_ = true;
    Sync();
    for (Rigidbody* rb : bodies_) {
        btRigidBody* b = rb->body_.get();
        if (rb->isKinematic || !b->isActive()) continue;
        // Dividing only shrinks the velocity and cannot reverse it, however large the drag: with
        // drag 2 and dt 0.02, a speed of 10 becomes 10 / 1.04, about 9.6. Zero or negative drag is
        // ignored.
        if (rb->drag > 0) b->setLinearVelocity(b->getLinearVelocity() / (1.0f + rb->drag * dt));
        if (rb->angularDrag > 0)
            b->setAngularVelocity(b->getAngularVelocity() / (1.0f + rb->angularDrag * dt));
    }
    for (WheelCollider* w : wheels_) w->PreStep(dt);
    // A sleeping car (parked, nobody driving it: a motor torque wakes it in PreStep) keeps its
    // wheels' last contacts instead of casting them again every step.
    for (Rigidbody* rb : bodies_)
        if (rb->vehicle_ && (rb->body_->isActive() || rb->isKinematic)) rb->vehicle_->Update(dt);
    // One fixed step, no substeps and no interpolation: runs repeat exactly.
    world_->stepSimulation(dt, 0, dt);
    // Counted right after stepping, so syncedStep_ falls behind and the next SyncForQuery brings
    // the queued changes in.
    ++steps_;
    for (Rigidbody* rb : bodies_)
        if (rb->body_->isActive() || rb->isKinematic) {
            // Sleeping bodies are skipped because their pose did not change. Trigger sets are
            // separate Bullet objects, so they are carried along here.
            rb->WritePoseToTransform();
            MoveTriggerSets(rb);
        }
    for (WheelCollider* w : wheels_) w->PostStep(dt);
    RebalanceIfNeeded();
    for (ConfigurableJoint* j : joints_) j->CheckBroken(*world_);
    // Comes after poses are written and broken joints checked, and still under inStep_, so a
    // FixedStep called from within it does nothing.
    DispatchContacts();
    inStep_ = false;
}

}  // namespace engine
