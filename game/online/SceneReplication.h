#pragma once
// Scene objects in online play: objects that exist only offline, only online, or only on the
// owner's or the other players' copy of a car (NetworkObject); objects whose pose, or the sun's
// direction, the view's owner sends to everyone (NetworkTransform, NetworkSun; scene views
// belong to the master client, and values that are not finite are ignored); and occupancy
// triggers that tell whether a spawn point is free (NetworkTrigger).
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/LayerMask.h"
#include "game/online/NetworkView.h"
#include "game/ui/ColliderTrigger.h"

namespace game {

enum class ObjectType : int {
    LocalOnly = 0,
    NetworkOnly = 1,
    NetworkLocal = 2,
    NetworkOpponent = 3,
    NetworkSwap = 4,
    OnlySelf = 5
};

class NetworkObject : public engine::Component, public NetworkCreated {
public:
    std::string TypeName() const override { return "NetworkObject"; }
    ObjectType type = ObjectType::LocalOnly;

    // Whether an object of `type` is active, from the connection and, when there is a view
    // among its parents, whether the local player owns it.
    static bool ActiveFor(ObjectType type, bool connected, bool hasView, bool mine);

    void Awake() override;
    void OnNetworkCreated(NetworkView& view, const engine::net::NetPlayer& creator,
                          bool mine) override;
};

class NetworkTransform : public engine::Component, public NetworkObserved {
public:
    std::string TypeName() const override { return "NetworkTransform"; }
    void Awake() override;
    void OnNetworkWrite(engine::net::Values& out) override;
    bool OnNetworkRead(const engine::net::Values& in, size_t& at) override;
};

class NetworkSun : public engine::Component, public NetworkObserved {
public:
    std::string TypeName() const override { return "NetworkSun"; }
    void Awake() override;
    void OnNetworkWrite(engine::net::Values& out) override;
    bool OnNetworkRead(const engine::net::Values& in, size_t& at) override;
};

class NetworkTrigger : public ColliderTrigger {
public:
    std::string TypeName() const override { return "NetworkTrigger"; }
    engine::LayerMask mask;
    std::vector<engine::Ref<engine::Collider>> collisions;
    bool Free = true;

    // An immediate overlap test of the trigger's box (or 6 x 2 x 6 m round the object): true
    // when nothing on `mask` is inside. Changes neither Free nor collisions.
    bool ForceCheck() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
