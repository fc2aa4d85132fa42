// The physics world's contact callbacks: after each step, the pairs of colliders touching are
// gathered from Bullet's manifolds and their enter / stay / exit events delivered in key order.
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
                if (kind == 0)
                    comp.OnTriggerEnter(other);
                else if (kind == 1)
                    comp.OnTriggerStay(other);
                else
                    comp.OnTriggerExit(other);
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
