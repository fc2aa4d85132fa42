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

PhysicsWorld*& Slot() {
    static PhysicsWorld* instance = nullptr;
    return instance;
}

// Static objects added since the broadphase trees were last rebuilt that call for a rebuild,
// and the steps Bullet takes to move new objects into its tree of fixed objects.
constexpr int kRebalanceAfter = 32;
constexpr int64_t kSettleSteps = 4;

// Contacts farther apart than this (metres) are not touching yet.
constexpr float kContactSlop = 0.01f;

struct ObjectInfo {
    bool ours = false;
    int layer = 0;
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
};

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
    }
    return info;
}

// Which pairs of objects Bullet may even look at: the layer matrix, never a body with itself,
// and (as in the engine the game was made for) nothing between two non-dynamic objects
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
        return (ia.trigger || ib.trigger) && (ia.body || ib.body);
    }
};

// Bullet refreshes the bounds of every object in the world each step; ours only refreshes
// those of moving bodies. Colliders with objects of their own get new bounds when they are
// moved (UpdateColliderPose), so a static city costs nothing per step however large it is.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        BT_PROFILE("updateAabbs");
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive()) updateSingleAabb(body);
        }
    }
};

uint64_t KeyOf(const Collider* c) {
    const Rigidbody* rb = phys::OwnerOf(c);
    return (phys::IsTrigger(c) || !rb) ? c->InstanceId() : rb->InstanceId();
}

Vector3 VelocityOf(const Collider* c) {
    const Rigidbody* rb = phys::OwnerOf(c);
    return rb ? rb->velocity() : Vector3::zero();
}

std::vector<Ref<Component>> Receivers(const Collider* c) {
    std::vector<Ref<Component>> out;
    auto add = [&](const GameObject* go) {
        for (auto& comp : go->components())
            if (comp && comp->listensForContacts()) out.emplace_back(comp.get());
    };
    add(c->gameObject());
    const Rigidbody* rb = phys::OwnerOf(c);
    if (rb && rb->gameObject() != c->gameObject()) add(rb->gameObject());
    return out;
}

template <typename F>
void Deliver(const std::vector<Ref<Component>>& targets, const Ref<Collider>& other, F&& call) {
    for (auto& t : targets) {
        Component* comp = t.Get();
        if (!comp || !other || !comp->isActiveAndEnabled()) continue;
        call(*comp, *other.Get());
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    PhysicsWorld*& p = Slot();
    // Never freed: components may outlive any one engine::World and unregister late.
    if (!p) p = new PhysicsWorld();
    World& w = World::Get();
    const auto& systems = w.systems();
    if (p->owner_ != &w || std::find(systems.begin(), systems.end(), p) == systems.end()) {
        p->Rebuild();
        p->owner_ = &w;
        w.AddSystem(p, 0);
    }
    return *p;
}

PhysicsWorld* PhysicsWorld::IfExists() { return Slot(); }

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() { Clear(); }

void PhysicsWorld::Clear() {
    while (!joints_.empty()) Unregister(joints_.back());
    while (!wheels_.empty()) Unregister(wheels_.back());
    while (!colliders_.empty()) Unregister(colliders_.back());
    while (!bodies_.empty()) Unregister(bodies_.back());
    pairs_.clear();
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
    layersVersion_ = Layers::version();
    steps_ = 0;
}

// --- registration

void PhysicsWorld::Register(Collider* c) {
    if (c->registered_) return;
    dirty_ = true;
    c->registered_ = true;
    colliders_.push_back(c);
    c->watch_.self = c;
    Attach(c);  // also watches the transform
    // Fields set just after adding the collider are read at the next sync.
    Queue(c, TransformListener::kParent);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c->registered_) return;
    dirty_ = true;
    Detach(c);
    c->registered_ = false;
    c->watch_.Watch(nullptr);
    if (c->queued_) {
        std::erase(changedColliders_, c);
        c->queued_ = false;
        c->pending_ = 0;
    }
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

void PhysicsWorld::Queue(Collider* c, unsigned change) {
    c->pending_ |= change;
    if (c->queued_) return;
    c->queued_ = true;
    changedColliders_.push_back(c);
}

void PhysicsWorld::Queue(Rigidbody* rb) {
    if (rb->queued_) return;
    rb->queued_ = true;
    changedBodies_.push_back(rb);
}

void Collider::PoseWatch::OnTransformChanged(Transform&, unsigned change, const Transform& origin) {
    auto* w = PhysicsWorld::IfExists();
    if (!w || !self->registered_) return;
    if (change == kPose && (self->inCompound_ || self->set_) && self->owner_) {
        // Moved along with its body (the step writing the body's pose, or a teleport): its
        // place in the compound stays.
        const Transform* body = self->owner_->transform();
        if (&origin == body || body->IsChildOf(&origin)) return;
    }
    w->Queue(self, change);
}

void Rigidbody::PoseWatch::OnTransformChanged(Transform&, unsigned, const Transform&) {
    if (auto* w = PhysicsWorld::IfExists(); w && self->body_) w->Queue(self);
}

void Collider::FieldsChanged() {
    if (auto* w = PhysicsWorld::IfExists(); w && registered_) w->Queue(this, 0);
}

// Colliders below a body that came or went look for their body again.
void PhysicsWorld::QueueSubtree(Transform* t) {
    for (auto& comp : t->gameObject()->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->registered_)
            Queue(c, TransformListener::kParent);
    for (Transform* child : t->children()) QueueSubtree(child);
}

void PhysicsWorld::Register(Rigidbody* rb) {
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
    rb->applied_ = {};
    rb->compoundDirty_ = true;
    bodies_.push_back(rb);
    ++structure_;
    rb->watch_.self = rb;
    rb->watch_.Watch(rb->transform());
    rb->transform()->SetAnchor(true);
    SyncBody(rb);
    QueueSubtree(rb->transform());
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (!rb->body_) return;
    dirty_ = true;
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
    rb->body_.reset();
    rb->compound_.reset();
    rb->children_.clear();
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
    ++structure_;
}

void PhysicsWorld::Register(ConfigurableJoint* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void PhysicsWorld::Unregister(ConfigurableJoint* j) {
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
    return nullptr;
}

// --- attaching colliders

void PhysicsWorld::AddObject(Collider* c) {
    world_->addCollisionObject(c->object_.get(), c->trigger_ ? phys::kTriggerGroup : phys::kSolidGroup,
                               btBroadphaseProxy::AllFilter);
}

namespace {
// What tells a collider moved: its transform's stamp, or in a compound the count of local
// changes between it and its body (the body moving it is not a change of its own).
uint64_t PoseStamp(const Collider* c, const Rigidbody* owner, bool inCompound) {
    const Transform* t = c->transform();
    uint64_t stamp = t->changeStamp();  // also reads the pose, so the next change is heard
    if (!inCompound) return stamp;
    uint64_t relative = 0;
    for (const Transform* up = t; up && up != owner->transform(); up = up->parent())
        relative += up->localChangeCount();
    return relative;
}
}  // namespace

void PhysicsWorld::Attach(Collider* c) {
    Rigidbody* rb = phys::FindBody(c);
    c->owner_ = rb;
    c->trigger_ = c->isTrigger;
    c->layer_ = c->gameObject()->layer();
    c->key_ = c->Key();
    c->scale_ = phys::Abs(c->transform()->lossyScale());
    c->structure_ = structure_;
    c->shape_ = c->CreateShape(c->scale_);
    if (rb && !c->trigger_ && c->CanJoinCompound()) {
        c->inCompound_ = true;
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
        RebuildTriggerSet(set);
        c->watch_.Watch(c->transform(), true);
        return;
    }
    c->object_ = std::make_unique<btCollisionObject>();
    c->object_->setCollisionShape(c->shape_.get());
    c->object_->setUserIndex(phys::kColliderObject);
    c->object_->setUserPointer(c);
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
        ++staticsAdded_;
        lastStaticStep_ = steps_;
    }
    c->watch_.Watch(c->transform(), false);
}

void PhysicsWorld::RebuildTriggerSet(TriggerSet* set) {
    Rigidbody* rb = set->body;
    if (set->inWorld) {
        world_->removeCollisionObject(set->object.get());
        set->inWorld = false;
    }
    if (set->members.empty()) {
        std::erase_if(rb->triggerSets_, [set](const auto& s) { return s.get() == set; });
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(set->members.size()));
    btTransform frame = rb->body_->getWorldTransform();
    btTransform inv = frame.inverse();
    int index = 0;
    for (Collider* c : set->members) {
        compound->addChildShape(inv * phys::ColliderWorldTransform(c), c->shape_.get());
        c->childIndex_ = index++;
        c->stamp_ = PoseStamp(c, rb, true);
    }
    if (!set->object) {
        set->object = std::make_unique<btCollisionObject>();
        set->object->setUserIndex(phys::kTriggerSetObject);
        set->object->setUserPointer(set);
        set->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Keeps reporting bodies that fell asleep inside.
        set->object->setActivationState(DISABLE_DEACTIVATION);
    }
    set->object->setCollisionShape(compound.get());
    set->shape = std::move(compound);
    set->object->setWorldTransform(frame);
    set->object->setInterpolationWorldTransform(frame);
    world_->addCollisionObject(set->object.get(), phys::kTriggerGroup, btBroadphaseProxy::AllFilter);
    set->inWorld = true;
}

void PhysicsWorld::MoveTriggerSets(Rigidbody* rb) {
    if (rb->triggerSets_.empty()) return;
    const btTransform& frame = rb->body_->getWorldTransform();
    for (auto& set : rb->triggerSets_) {
        if (!set->inWorld) continue;
        set->object->setWorldTransform(frame);
        set->object->setInterpolationWorldTransform(frame);
        world_->updateSingleAabb(set->object.get());
    }
}

TriggerSet::~TriggerSet() = default;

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
    if (TriggerSet* set = c->set_) {
        std::erase(set->members, c);
        c->set_ = nullptr;
        // At once: the set's compound must not keep a pointer to the shape freed below.
        if (world_) RebuildTriggerSet(set);
    }
    c->shape_.reset();
    c->inCompound_ = false;
    c->owner_ = nullptr;
    c->childIndex_ = -1;
}

void PhysicsWorld::UpdateColliderPose(Collider* c) {
    if (TriggerSet* set = c->set_) {
        if (c->childIndex_ >= 0 && c->childIndex_ < set->shape->getNumChildShapes()) {
            btTransform local = set->body->body_->getWorldTransform().inverse() *
                                phys::ColliderWorldTransform(c);
            set->shape->updateChildTransform(c->childIndex_, local, true);
            if (set->inWorld) world_->updateSingleAabb(set->object.get());
        }
        return;
    }
    if (c->inCompound_) {
        Rigidbody* rb = c->owner_;
        if (c->childIndex_ >= 0 && rb->compound_ &&
            c->childIndex_ < rb->compound_->getNumChildShapes()) {
            btTransform local = phys::BodyTransformFromObject(rb).inverse() *
                                phys::ColliderWorldTransform(c);
            rb->compound_->updateChildTransform(c->childIndex_, local, true);
            if (rb->inWorld_) world_->updateSingleAabb(rb->body_.get());
        }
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

void PhysicsWorld::RebuildCompound(Rigidbody* rb) {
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
    rb->body_->setCollisionShape(compound.get());
    rb->compound_ = std::move(compound);
    rb->compoundDirty_ = false;
    phys::ApplyMassProperties(rb);
    if (wasIn) AddBodyToWorld(rb);
}

void PhysicsWorld::SyncBody(Rigidbody* rb) {
    Rigidbody::Applied want{rb->mass, rb->useGravity, rb->isKinematic, rb->constraints,
                            rb->gameObject()->layer()};
    if (!(want == rb->applied_) || rb->compoundDirty_ || !rb->inWorld_) {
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
        t.setOrigin(bt::ToBt(rb->movePosition_ + rb->moveRotation_ * rb->centerOfMass_));
        rb->body_->setWorldTransform(t);
        world_->updateSingleAabb(rb->body_.get());
        MoveTriggerSets(rb);
    }
    rb->hasMoveTarget_ = false;
    rb->moveRotationSet_ = false;
}

// --- the step

void PhysicsWorld::SyncForQuery() {
    if (dirty_ || Physics::autoSyncTransforms || syncedStep_ != steps_ ||
        syncedFrame_ != World::Get().time().frameCount)
        SyncChanged();
}

void PhysicsWorld::SyncChanged() {
    if (world_) SyncQueued();
}

void PhysicsWorld::SyncCollider(Collider* c, unsigned change) {
    if (!c->registered_) return;
    if (!c->shape_) {
        Attach(c);
        return;
    }
    bool reattach = c->isTrigger != c->trigger_ || c->gameObject()->layer() != c->layer_ ||
                    c->Key() != c->key_;
    uint64_t stamp = PoseStamp(c, c->owner_, c->inCompound_ || c->set_);
    bool moved = stamp != c->stamp_;
    if (!reattach && (change & TransformListener::kParent))
        reattach = phys::FindBody(c) != c->owner_;
    if (!reattach && (moved || (change & TransformListener::kParent)))
        reattach = phys::Abs(c->transform()->lossyScale()) != c->scale_;
    if (reattach) {
        Detach(c);
        Attach(c);
    } else if (moved) {
        c->stamp_ = stamp;
        UpdateColliderPose(c);
    }
}

void PhysicsWorld::SyncQueued() {
    dirty_ = false;
    syncedStep_ = steps_;
    syncedFrame_ = World::Get().time().frameCount;
    // Swapped out: attaching may queue again (handled at the next sync).
    std::vector<Collider*> colliders;
    colliders.swap(changedColliders_);
    for (Collider* c : colliders) {
        unsigned change = c->pending_;
        c->pending_ = 0;
        c->queued_ = false;
        SyncCollider(c, change);
    }
    std::vector<Rigidbody*> bodies;
    bodies.swap(changedBodies_);
    for (Rigidbody* rb : bodies) {
        rb->queued_ = false;
        if (rb->body_) SyncBody(rb);
    }
    // Keep the buffers' memory for the next round.
    if (changedColliders_.empty()) {
        colliders.clear();
        changedColliders_.swap(colliders);
    }
    if (changedBodies_.empty()) {
        bodies.clear();
        changedBodies_.swap(bodies);
    }
}

void PhysicsWorld::Sync() {
    if (!world_) return;
    if (Layers::version() != layersVersion_) {
        // The matrix changed: let the broadphase filter every pair again.
        layersVersion_ = Layers::version();
        for (Rigidbody* rb : bodies_) {
            RemoveBodyFromWorld(rb);
            AddBodyToWorld(rb);
        }
        for (Collider* c : colliders_)
            if (c->object_) {
                world_->removeCollisionObject(c->object_.get());
                AddObject(c);
            }
        for (Rigidbody* rb : bodies_)
            for (auto& set : rb->triggerSets_)
                if (set->inWorld) {
                    world_->removeCollisionObject(set->object.get());
                    world_->addCollisionObject(set->object.get(), phys::kTriggerGroup,
                                               btBroadphaseProxy::AllFilter);
                }
    }
    SyncQueued();
    for (Rigidbody* rb : bodies_) SyncBody(rb);
    for (ConfigurableJoint* j : joints_) j->SyncConstraint(*world_);
    for (WheelCollider* w : wheels_) w->SyncRig(*world_, structure_);
}

void PhysicsWorld::FixedStep(float dt) {
    if (!world_ || inStep_) return;
    inStep_ = true;
    Sync();
    for (Rigidbody* rb : bodies_) {
        btRigidBody* b = rb->body_.get();
        if (rb->isKinematic || !b->isActive()) continue;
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
    ++steps_;
    for (Rigidbody* rb : bodies_)
        if (rb->body_->isActive() || rb->isKinematic) {
            rb->WritePoseToTransform();
            MoveTriggerSets(rb);
        }
    for (WheelCollider* w : wheels_) w->PostStep(dt);
    RebalanceIfNeeded();
    for (ConfigurableJoint* j : joints_) j->CheckBroken(*world_);
    DispatchContacts();
    inStep_ = false;
}

void PhysicsWorld::RebalanceIfNeeded() {
    // Objects added one by one (a scene load, blocks spawned) build lopsided broadphase trees,
    // and every ray and pair search pays for their depth from then on. Bullet moves new static
    // objects into its tree of fixed objects over the next steps, so the rebuild waits until
    // they settled there.
    if (staticsAdded_ < kRebalanceAfter || steps_ - lastStaticStep_ < kSettleSteps) return;
    static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
    staticsAdded_ = 0;
}

void PhysicsWorld::DispatchContacts() {
    struct Gathered {
        Pair pair;
        std::vector<std::pair<Collider*, Collider*>> candidates;
    };
    std::map<PairKey, Gathered> now;
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* ca = Resolve(m->getBody0(), pt.m_index0);
            Collider* cb = Resolve(m->getBody1(), pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            bool trigger = ca->trigger_ || cb->trigger_;
            if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
            if (!Layers::Collides(ca->layer_, cb->layer_)) continue;
            if (ca->owner_ && ca->owner_ == cb->owner_) continue;
            uint64_t ka = KeyOf(ca), kb = KeyOf(cb);
            btVector3 normal = pt.m_normalWorldOnB;  // from b toward a
            btVector3 onA = pt.getPositionWorldOnA();
            if (ka > kb) {
                std::swap(ca, cb);
                std::swap(ka, kb);
                normal = -normal;
                onA = pt.getPositionWorldOnB();
            }
            Gathered& g = now[{ka, kb}];
            g.pair.trigger = trigger;
            auto cand = std::make_pair(ca, cb);
            if (std::find(g.candidates.begin(), g.candidates.end(), cand) == g.candidates.end())
                g.candidates.push_back(cand);
            if (!trigger) {
                g.pair.impulse += bt::FromBt(normal * pt.getAppliedImpulse());
                g.pair.points.emplace_back(bt::FromBt(onA), bt::FromBt(normal));
                g.pair.separations.push_back(pt.getDistance());
            }
        }
    }

    std::map<PairKey, Pair> next;
    for (auto& [key, g] : now) {
        Pair& p = g.pair;
        auto byIds = [](const std::pair<Collider*, Collider*>& x,
                        const std::pair<Collider*, Collider*>& y) {
            return std::make_pair(x.first->InstanceId(), x.second->InstanceId()) <
                   std::make_pair(y.first->InstanceId(), y.second->InstanceId());
        };
        std::sort(g.candidates.begin(), g.candidates.end(), byIds);
        for (auto& [a, b] : g.candidates) {
            p.members.emplace_back(a);
            p.members.emplace_back(b);
        }
        // Keep reporting the same colliders while they still touch.
        auto old = pairs_.find(key);
        auto keep = g.candidates.end();
        if (old != pairs_.end())
            keep = std::find(g.candidates.begin(), g.candidates.end(),
                             std::make_pair(old->second.a.Get(), old->second.b.Get()));
        auto& rep = keep != g.candidates.end() ? *keep : g.candidates.front();
        p.a.Reset(rep.first);
        p.b.Reset(rep.second);
        next.emplace(key, std::move(p));
    }

    // Events in key order: enters and stays from `next`, exits from `pairs_`.
    auto collision = [](const Pair& p, bool forA) {
        Collision c;
        const Collider* self = forA ? p.a.Get() : p.b.Get();
        Collider* other = forA ? p.b.Get() : p.a.Get();
        c.collider = other;
        c.rigidbody = phys::OwnerOf(other);
        c.gameObject = other->gameObject();
        c.relativeVelocity = VelocityOf(self) - VelocityOf(other);
        float sign = forA ? 1.0f : -1.0f;
        c.impulse = p.impulse * sign;
        for (size_t i = 0; i < p.points.size(); ++i)
            c.contacts.push_back({p.points[i].first, p.points[i].second * sign, p.separations[i]});
        return c;
    };
    auto send = [&](const Pair& p, int kind) {  // 0 enter, 1 stay, 2 exit
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b) return;
        auto toA = Receivers(a), toB = Receivers(b);
        if (toA.empty() && toB.empty()) return;  // nobody on either side listens
        if (p.trigger) {
            auto fire = [kind](Component& comp, Collider& other) {
                if (kind == 0) comp.OnTriggerEnter(other);
                else if (kind == 1) comp.OnTriggerStay(other);
                else comp.OnTriggerExit(other);
            };
            Deliver(toA, p.b, fire);
            Deliver(toB, p.a, fire);
            return;
        }
        if (kind == 1) return;
        Collision forA = collision(p, true), forB = collision(p, false);
        Deliver(toA, p.b, [&](Component& comp, Collider&) {
            kind == 0 ? comp.OnCollisionEnter(forA) : comp.OnCollisionExit(forA);
        });
        Deliver(toB, p.a, [&](Component& comp, Collider&) {
            kind == 0 ? comp.OnCollisionEnter(forB) : comp.OnCollisionExit(forB);
        });
    };
    std::map<PairKey, Pair> previous;
    previous.swap(pairs_);
    pairs_ = next;  // callbacks may query; pairs_ is already the new state
    auto o = previous.begin();
    auto n = next.begin();
    while (o != previous.end() || n != next.end()) {
        if (n == next.end() || (o != previous.end() && o->first < n->first)) {
            // Gone: an exit, unless one of its colliders was disabled or destroyed.
            bool silent = false;
            for (auto& m : o->second.members)
                if (!m || !m->registered_) silent = true;
            if (!silent) send(o->second, 2);
            ++o;
        } else if (o == previous.end() || n->first < o->first) {
            send(n->second, 0);
            ++n;
        } else {
            send(n->second, 1);
            ++o;
            ++n;
        }
    }
}

}  // namespace engine
