// The part of the physics world that brings Bullet up to date with the scene: the queue of
// colliders and bodies that changed, the per-step sync, the bodies' trigger sets and the
// rebuild of the broadphase trees.
#include <algorithm>
#include <map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/runtime/GameObject.h"

namespace engine {
namespace {

// Static objects added since the broadphase trees were last rebuilt that call for a rebuild,
// and the steps Bullet takes to move new objects into its tree of fixed objects.
constexpr int kRebalanceAfter = 32;
constexpr int64_t kSettleSteps = 4;

}  // namespace

using phys::PoseStamp;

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

void Rigidbody::PoseWatch::OnTransformChanged(Transform&, unsigned change, const Transform&) {
    if (self->writing_ && change == kPose) return;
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
    world_->addCollisionObject(set->object.get(), phys::kTriggerGroup,
                               btBroadphaseProxy::AllFilter);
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
    bool reattach =
        c->isTrigger != c->trigger_ || c->gameObject()->layer() != c->layer_ || c->Key() != c->key_;
    uint64_t stamp = PoseStamp(c, c->owner_, c->inCompound_ || c->set_);
    bool moved = stamp != c->stamp_;
    if (!reattach && (change & TransformListener::kParent))
        reattach = phys::FindBody(c) != c->owner_;
    if (!reattach && (moved || (change & TransformListener::kParent)))
        reattach = phys::Abs(c->transform()->lossyScale()) != c->scale_;
    // Moved into another cell: both cells are built again.
    if (!reattach && moved && c->cell_) reattach = !(CellKeyOf(c) == c->cell_->key);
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
    BuildCells();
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
        for (auto& [key, cell] : cells_)
            if (cell->inWorld) {
                world_->removeCollisionObject(cell->object.get());
                world_->addCollisionObject(cell->object.get(), phys::kSolidGroup,
                                           btBroadphaseProxy::AllFilter);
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

void PhysicsWorld::RebalanceIfNeeded() {
    // Objects added one by one (a scene load, blocks spawned) build lopsided broadphase trees,
    // and every ray and pair search pays for their depth from then on. Bullet moves new static
    // objects into its tree of fixed objects over the next steps, so the rebuild waits until
    // they settled there.
    if (staticsAdded_ < kRebalanceAfter || steps_ - lastStaticStep_ < kSettleSteps) return;
    static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
    staticsAdded_ = 0;
}

}  // namespace engine
