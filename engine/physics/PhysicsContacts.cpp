// The physics world's contact callbacks: after each step, the pairs of colliders touching are
// gathered from Bullet's manifolds and their enter / stay / exit events delivered in key order.
#include <algorithm>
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

// Contacts farther apart than this (metres) are not touching yet.
constexpr float kContactSlop = 0.01f;

uint64_t KeyOf(const Collider* c) {
    const Rigidbody* rb = phys::OwnerOf(c);
    return (phys::IsTrigger(c) || !rb) ? c->InstanceId() : rb->InstanceId();
}

Vector3 VelocityOf(const Collider* c) {
    const Rigidbody* rb = phys::OwnerOf(c);
    return rb ? rb->velocity() : Vector3::zero();
}

// The components of the collider's object (and of its body's, when that is another) that may
// take contact events, into `out`.
void Receivers(const Collider* c, std::vector<Ref<Component>>& out) {
    out.clear();
    auto add = [&](const GameObject* go) {
        for (auto& comp : go->components())
            if (comp && comp->listensForContacts()) out.emplace_back(comp.get());
    };
    add(c->gameObject());
    const Rigidbody* rb = phys::OwnerOf(c);
    if (rb && rb->gameObject() != c->gameObject()) add(rb->gameObject());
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

void PhysicsWorld::DispatchContacts() {
    // Every touching manifold point, then sorted by pair and, within a pair, manifold order.
    contacts_.clear();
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
            contacts_.push_back({{ka, kb},
                                 contacts_.size(),
                                 ca,
                                 cb,
                                 trigger,
                                 bt::FromBt(normal * pt.getAppliedImpulse()),
                                 bt::FromBt(onA),
                                 bt::FromBt(normal),
                                 pt.getDistance()});
        }
    }
    std::sort(contacts_.begin(), contacts_.end(), [](const Contact& x, const Contact& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    // The last step's pairs become the previous ones; the new ones fill the older slots.
    pairs_.swap(previousPairs_);
    previousCount_ = pairCount_;
    pairCount_ = 0;
    auto byIds = [](const std::pair<Collider*, Collider*>& x,
                    const std::pair<Collider*, Collider*>& y) {
        return std::make_pair(x.first->InstanceId(), x.second->InstanceId()) <
               std::make_pair(y.first->InstanceId(), y.second->InstanceId());
    };
    size_t old = 0;  // the previous pairs are sorted too: walked alongside
    for (size_t i = 0; i < contacts_.size();) {
        const PairKey key = contacts_[i].key;
        if (pairs_.size() <= pairCount_) pairs_.emplace_back();
        Pair& p = pairs_[pairCount_++];
        p.key = key;
        p.trigger = false;
        p.impulse = Vector3::zero();
        p.points.clear();
        p.separations.clear();
        p.members.clear();
        candidates_.clear();
        for (; i < contacts_.size() && contacts_[i].key == key; ++i) {
            const Contact& c = contacts_[i];
            p.trigger = c.trigger;
            auto cand = std::make_pair(c.a, c.b);
            if (std::find(candidates_.begin(), candidates_.end(), cand) == candidates_.end())
                candidates_.push_back(cand);
            if (!c.trigger) {
                p.impulse += c.impulse;
                p.points.emplace_back(c.point, c.normal);
                p.separations.push_back(c.separation);
            }
        }
        std::sort(candidates_.begin(), candidates_.end(), byIds);
        for (auto& [a, b] : candidates_) {
            p.members.emplace_back(a);
            p.members.emplace_back(b);
        }
        // Keep reporting the same colliders while they still touch.
        while (old < previousCount_ && previousPairs_[old].key < key) ++old;
        auto keep = candidates_.end();
        if (old < previousCount_ && previousPairs_[old].key == key)
            keep =
                std::find(candidates_.begin(), candidates_.end(),
                          std::make_pair(previousPairs_[old].a.Get(), previousPairs_[old].b.Get()));
        auto& rep = keep != candidates_.end() ? *keep : candidates_.front();
        p.a.Reset(rep.first);
        p.b.Reset(rep.second);
    }

    // Events in key order: enters and stays from the new pairs, exits from the previous ones.
    auto collision = [](const Pair& p, bool forA, Collision& c) {
        const Collider* self = forA ? p.a.Get() : p.b.Get();
        Collider* other = forA ? p.b.Get() : p.a.Get();
        c.collider = other;
        c.rigidbody = phys::OwnerOf(other);
        c.gameObject = other->gameObject();
        c.relativeVelocity = VelocityOf(self) - VelocityOf(other);
        float sign = forA ? 1.0f : -1.0f;
        c.impulse = p.impulse * sign;
        c.contacts.clear();
        for (size_t i = 0; i < p.points.size(); ++i)
            c.contacts.push_back({p.points[i].first, p.points[i].second * sign, p.separations[i]});
    };
    auto send = [&](const Pair& p, int kind) {  // 0 enter, 1 stay, 2 exit
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!a || !b) return;
        // Reused lists (moved out, so that a nested dispatch could never share them).
        std::vector<Ref<Component>> toA = std::move(receiversA_), toB = std::move(receiversB_);
        Receivers(a, toA);
        Receivers(b, toB);
        if (toA.empty() && toB.empty()) {  // nobody on either side listens
        } else if (p.trigger) {
            auto fire = [kind](Component& comp, Collider& other) {
                if (kind == 0)
                    comp.OnTriggerEnter(other);
                else if (kind == 1)
                    comp.OnTriggerStay(other);
                else
                    comp.OnTriggerExit(other);
            };
            Deliver(toA, p.b, fire);
            Deliver(toB, p.a, fire);
        } else if (kind != 1) {
            Collision forA = std::move(collisionA_), forB = std::move(collisionB_);
            collision(p, true, forA);
            collision(p, false, forB);
            Deliver(toA, p.b, [&](Component& comp, Collider&) {
                kind == 0 ? comp.OnCollisionEnter(forA) : comp.OnCollisionExit(forA);
            });
            Deliver(toB, p.a, [&](Component& comp, Collider&) {
                kind == 0 ? comp.OnCollisionEnter(forB) : comp.OnCollisionExit(forB);
            });
            collisionA_ = std::move(forA);
            collisionB_ = std::move(forB);
        }
        toA.clear();
        toB.clear();
        receiversA_ = std::move(toA);
        receiversB_ = std::move(toB);
    };
    // By index and count: the pair lists are not touched by the callbacks.
    size_t o = 0, n = 0;
    while (o < previousCount_ || n < pairCount_) {
        if (n == pairCount_ || (o < previousCount_ && previousPairs_[o].key < pairs_[n].key)) {
            // Gone: an exit, unless one of its colliders was disabled or destroyed.
            bool silent = false;
            for (auto& m : previousPairs_[o].members)
                if (!m || !m->registered_) silent = true;
            if (!silent) send(previousPairs_[o], 2);
            ++o;
        } else if (o == previousCount_ || pairs_[n].key < previousPairs_[o].key) {
            send(pairs_[n], 0);
            ++n;
        } else {
            send(pairs_[n], 1);
            ++o;
            ++n;
        }
    }
}

}  // namespace engine
