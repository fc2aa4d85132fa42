#pragma once
// A replicated view of the room service on a scene object, and the bookkeeping that ties views
// to the room: network-created cars are made here from the catalogue, every view's observed
// components write its stream on the owner's machine and read it everywhere else, and calls on
// a view reach the components that answer them. Only the owner's stream is read; a scene view
// (numbered by the scene) belongs to the master client.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetListener.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace game {

class OnlineService;
class NetworkView;

// A component whose state goes into its view's stream, in the order of the observed list.
class NetworkObserved {
public:
    virtual ~NetworkObserved() = default;
    virtual void OnNetworkWrite(engine::net::Values& out) = 0;
    // Takes its values from `in` at `at` and moves `at` past them; false when they are not
    // what it writes (the rest of the record is then ignored).
    virtual bool OnNetworkRead(const engine::net::Values& in, size_t& at) = 0;
};

// A component that answers remote calls on its view. `sender` is who the server says sent it.
class NetworkCallReceiver {
public:
    virtual ~NetworkCallReceiver() = default;
    virtual void OnNetworkCall(NetworkView& view, const engine::net::NetPlayer& sender,
                               const std::string& method, const engine::net::Values& args) = 0;
};

// A component told when the object it sits on (or under) was created over the network.
class NetworkCreated {
public:
    virtual ~NetworkCreated() = default;
    virtual void OnNetworkCreated(NetworkView& view, const engine::net::NetPlayer& creator,
                                  bool mine) = 0;
};

class NetworkView : public engine::Component {
public:
    std::string TypeName() const override { return "NetworkView"; }

    // Scene data: a scene object's view number (1..64), the same on every machine; 0 for
    // views of network-created objects, which the room numbers.
    int sceneViewId = 0;

    engine::net::ViewId id;                                // owner 0: a scene view
    std::vector<engine::Ref<engine::Component>> observed;  // NetworkObserved components

    void Observe(engine::Component* component);
    // A view the room knows: a scene view (numbered) or one the room created. A car placed by
    // the scene itself (parked, offline) has none and takes no part in online play.
    bool Assigned() const { return id.object != 0; }
    bool IsSceneView() const { return id.owner == 0 && id.object != 0; }
    // The player who writes this view: its creator, or the master client for scene views.
    uint32_t Owner() const;
    bool IsMine() const;
    bool Connected() const;
    OnlineService* Service() const;
    void UseService(std::shared_ptr<OnlineService> service) { service_ = std::move(service); }

    // A call on this view through the room (to the others, or to everyone in one order).
    bool Call(const std::string& method, engine::net::RpcTarget target,
              const engine::net::Values& args = {});

    void Awake() override;
    void OnDestroy() override;

private:
    std::weak_ptr<OnlineService> service_;
};

// The views of one service's room: creation, removal, streams and calls.
class NetworkScene : public engine::net::NetListener {
public:
    explicit NetworkScene(OnlineService& service) : service_(service) {}

    // Asks the room to create the catalogue car whose network template is `templateName` for
    // this player; it appears on every machine (this one included) once the room confirms.
    bool InstantiateCar(const std::string& templateName, engine::Vector3 position,
                        engine::Quaternion rotation);
    bool Destroy(engine::GameObject* object);

    void Add(NetworkView* view);
    void Remove(NetworkView* view);
    NetworkView* Find(const engine::net::ViewId& id) const;
    const std::vector<engine::Ref<NetworkView>>& views() const { return views_; }

    // A car copy (or the owner's own car) has been set up: car root, owner.
    static engine::Event<engine::GameObject*, const engine::net::NetPlayer&>& onCarSpawned();

    // --- NetListener
    void OnInstantiated(const engine::net::NetObject& object) override;
    void OnDestroyed(const engine::net::NetObject& object) override;
    void OnSerialize() override;
    void OnStream(const engine::net::ViewId& view, uint32_t sender,
                  const engine::net::Values& values) override;
    void OnRemoteCall(const engine::net::ViewId& view, uint32_t sender, const std::string& method,
                      const engine::net::Values& args) override;
    void OnLeftRoom() override { DropRemoteObjects(); }
    void OnDisconnected(engine::net::DisconnectCause) override { DropRemoteObjects(); }
    void OnJoinedRoom() override { RenumberSceneViews(); }

private:
    void DropRemoteObjects();
    void RenumberSceneViews();
    OnlineService& service_;
    std::vector<engine::Ref<NetworkView>> views_;
};

}  // namespace game
