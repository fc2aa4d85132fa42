/*
 * Switches objects on or off by connection and ownership, sends poses through a NetworkView, and
 * tracks whether a spawn area is occupied. NetworkObject decides once in Awake and again when the
 * room reports who created the car. NetworkTransform and NetworkSun register with the view on
 * their own object in Awake; their write and read methods must agree on the number and order of
 * floats, since all readers advance one shared position. NetworkTrigger keeps its state from
 * enter, stay and exit events, while ForceCheck asks the physics engine directly and leaves that
 * state alone.
 */
#include "game/online/SceneReplication.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/runtime/GameObject.h"
#include "game/online/OnlineService.h"

namespace game {

using engine::Vector3;
using engine::net::NetValue;
using engine::net::ValueType;

namespace {
// Reads `count` finite floats; false when they are not floats. Non-finite values leave `ok`
// false so the caller keeps what it had.
bool ReadFloats(const engine::net::Values& in, size_t& at, int count, float* out, bool& ok) {
    // The length is checked before anything is read, so a short message fails with `at` unmoved.
    if (at + count > in.size()) return false;
    ok = true;
    for (int i = 0; i < count; ++i) {
        // A wrong type also leaves `at` unmoved, but earlier elements of `out` may be filled by
        // then, so callers must not use `out` after false.
        if (in[at + i].type() != ValueType::Float) return false;
        out[i] = in[at + i].asFloat(0);
        if (!std::isfinite(out[i])) ok = false;
    }
    // Non-finite floats are consumed too, so whatever reads next starts at its own first value.
    at += count;
    return true;
}
void WriteVector(engine::net::Values& out, Vector3 v) {
    out.emplace_back(NetValue(v.x));
    out.emplace_back(NetValue(v.y));
    out.emplace_back(NetValue(v.z));
}
}  // namespace

// --- NetworkObject

bool NetworkObject::ActiveFor(ObjectType type, bool connected, bool hasView, bool mine) {
    // Worked case: NetworkSwap is active offline, and online only on another player's car; with a
    // connection but no view it is inactive. OnlySelf differs from it only in wanting the local
    // player's car.
    switch (type) {
        case ObjectType::LocalOnly:
            return !connected;
        case ObjectType::NetworkOnly:
            return connected;
        case ObjectType::NetworkLocal:
            return connected && hasView && mine;
        case ObjectType::NetworkOpponent:
            return connected && hasView && !mine;
        case ObjectType::NetworkSwap:
            return !connected || (hasView && !mine);
        case ObjectType::OnlySelf:
            return !connected || (hasView && mine);
    }
    // Reached only by a number that is no enumerator; such an object stays active.
    return true;
}

void NetworkObject::Awake() {
    auto* view = GetComponentInParent<NetworkView>(true);
    OnlineService* service = view ? view->Service() : OnlineService::Default().get();
    const bool connected = service->client().IsConnected();
    // A car made from the catalogue gets its owner only once the room has created it, which
    // OnNetworkCreated then tells.
    // A car the scene or the traffic placed has a view the room never numbered: no view.
    const bool hasView = view && view->Assigned();
    // The test of hasView comes first so that IsMine is not called on a null view. The value true
    // given without a view has no effect, because ActiveFor reads `mine` only together with
    // hasView.
    const bool mine = !hasView || view->IsMine();
    gameObject()->SetActive(ActiveFor(type, connected, hasView, mine));
}

// Gives the same answers as ActiveFor with connected and hasView both true. LocalOnly and
// NetworkOnly do not depend on the owner, so they keep what Awake decided.
void NetworkObject::OnNetworkCreated(NetworkView&, const engine::net::NetPlayer&, bool mine) {
    if (type == ObjectType::NetworkLocal) gameObject()->SetActive(mine);
    if (type == ObjectType::NetworkOpponent) gameObject()->SetActive(!mine);
    if (type == ObjectType::NetworkSwap) gameObject()->SetActive(!mine);
    if (type == ObjectType::OnlySelf) gameObject()->SetActive(mine);
}

// --- NetworkTransform, NetworkSun

void NetworkTransform::Awake() {
    if (auto* v = GetComponent<NetworkView>()) v->Observe(this);
}

// Six floats: position x, y, z, then Euler angles x, y, z. OnNetworkRead takes them back in this
// order.
void NetworkTransform::OnNetworkWrite(engine::net::Values& out) {
    WriteVector(out, transform()->position());
    WriteVector(out, transform()->eulerAngles());
}

bool NetworkTransform::OnNetworkRead(const engine::net::Values& in, size_t& at) {
    float v[6];
    bool finite = false;
    if (!ReadFloats(in, at, 6, v, finite)) return false;
    // Returning true reports the values as read, though the pose stays as it was; false is kept
    // for a wrong count or type.
    if (!finite) return true;
    transform()->SetPosition({v[0], v[1], v[2]});
    transform()->SetEulerAngles({v[3], v[4], v[5]});
    return true;
}

void NetworkSun::Awake() {
    if (auto* v = GetComponent<NetworkView>()) v->Observe(this);
}

void NetworkSun::OnNetworkWrite(engine::net::Values& out) {
    WriteVector(out, transform()->eulerAngles());
}

bool NetworkSun::OnNetworkRead(const engine::net::Values& in, size_t& at) {
    float v[3];
    bool finite = false;
    if (!ReadFloats(in, at, 3, v, finite)) return false;
    if (finite) transform()->SetEulerAngles({v[0], v[1], v[2]});
    return true;
}

// --- NetworkTrigger

bool NetworkTrigger::ForceCheck() const {
    Vector3 center = transform()->position();
    // Half extents used when the object has no BoxCollider; a box of size 6, 2, 6 gives the same
    // 3, 1, 3.
    Vector3 half{3, 1, 3};
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        center = center + box->center;
        half = box->size * 0.5f;
    }
    for (engine::Collider* c : engine::Physics::OverlapBox(center, half))
        if (c != OwnCollider() && mask.Contains(c->gameObject()->layer())) return false;
    return true;
}

void NetworkTrigger::OnTriggerEnter(engine::Collider& other) {
    ColliderTrigger::OnTriggerEnter(other);
    if (!mask.Contains(other.gameObject()->layer())) return;
    // References whose collider no longer exists are dropped here, so they cannot keep the point
    // occupied after the next exit.
    std::erase_if(collisions, [](const auto& r) { return !r; });
    collisions.emplace_back(&other);
    Free = false;
}

void NetworkTrigger::OnTriggerExit(engine::Collider& other) {
    ColliderTrigger::OnTriggerExit(other);
    if (!mask.Contains(other.gameObject()->layer())) return;
    const auto before = collisions.size();
    std::erase_if(collisions, [&](const auto& r) { return !r || r == &other; });
    // With A and B inside, A leaving keeps Free false and B leaving makes it true. The test for an
    // empty list covers a collider that only OnTriggerStay noticed: it was never listed, yet its
    // exit must free the point. An unlisted collider leaving while others remain changes nothing.
    if (collisions.size() != before || collisions.empty()) Free = collisions.empty();
}

void NetworkTrigger::OnTriggerStay(engine::Collider& other) {
    ColliderTrigger::OnTriggerStay(other);
    // Only what the mask names occupies the point (a pedestrian walking through does not).
    if (mask.Contains(other.gameObject()->layer())) Free = false;
}

}  // namespace game
