#pragma once
// The matchmaker component: turns the room service's callbacks into matchmaker events and
// joins a room of a given type and map, or creates one. Every mission derives from it; every
// enabled matchmaker on an active object receives every callback of its service, handles it
// with its own pending request and passes it to its own event handler.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Component.h"
#include "game/online/Matchmaker.h"
#include "game/online/OnlineTypes.h"

namespace game {

class OnlineService;

class MatchmakerBehaviour : public engine::Component {
public:
    // The pending join request, kept between the request and the service's answer.
    RoomType tempRoomType = RoomType::UNDEFINED;
    std::string tempRoomMap = Matchmaker::MAP_PROPERTY_UNDEFINED;
    uint8_t tempMaxPlayers = 0;

    // The service this matchmaker listens to: the game's default unless set (tests play
    // several clients in one process). Set it before the component is enabled.
    void UseService(std::shared_ptr<OnlineService> service);
    OnlineService& Service() const;
    std::shared_ptr<OnlineService> ServicePtr() const;

    // The local player's holder, shared by every matchmaker of the service.
    NetPlayerHolder& CurrentPlayer() const;

    virtual void OnMatchmakerEvent(MatchmakerEventType /*e*/,
                                   const MatchmakerArgument& /*argument*/) {}
    void OnMatchmakerEvent(MatchmakerEventType e) { OnMatchmakerEvent(e, MatchmakerArgument{}); }

    // Connects with the service's settings; the version sent is the application's own
    // (the argument is kept for callers that pass "1.0").
    bool Connect(const std::string& version = "1.0");
    void Disconnect();

    // False when the service refused to send the request (not connected, or a join or
    // create is already under way); no callback follows then.
    virtual bool JoinRace(RoomType type, const std::string& mapId, uint8_t maxPlayers);
    virtual bool CreateRace(RoomType type, const std::string& mapId, uint8_t maxPlayers);
    virtual bool JoinFreeRide(const std::string& mapId);

    // Room changes only the master client may make; false (and nothing sent) for others.
    bool CloseRoom();
    bool CallMasterOnly(const engine::net::ViewId& view, const std::string& method,
                        engine::net::RpcTarget target, const engine::net::Values& args = {});

    // Further room news, passed on as they come; the base does nothing.
    virtual void OnMasterClientSwitched(const engine::net::NetPlayer& /*newMaster*/) {}
    virtual void OnPlayerPropertiesChanged(const engine::net::NetPlayer& /*player*/,
                                           const engine::net::Properties& /*changes*/) {}
    // Room changes arrive only from the master client (`by`); others are logged and dropped.
    virtual void OnRoomPropertiesChanged(const engine::net::NetPlayer& /*by*/,
                                         const engine::net::Properties& /*changes*/) {}
    virtual void OnRoomStateChanged(const engine::net::NetPlayer& /*by*/, bool /*open*/,
                                    bool /*visible*/) {}
    // Remote calls from players of the room; master-only calls arrive only from the master.
    virtual void OnRemoteCall(const engine::net::ViewId& /*view*/,
                              const engine::net::NetPlayer& /*sender*/,
                              const std::string& /*method*/, const engine::net::Values& /*args*/) {}

    void OnEnable() override;
    void OnDisable() override;

protected:
    void ClearPendingRequest();

private:
    friend class OnlineService;
    void StorePendingRequest(RoomType type, const std::string& mapId, uint8_t maxPlayers);
    void HandleConnectedToMaster();
    void HandleJoinRandomFailed();
    void HandleCreateRoomFailed();
    void HandleJoinedRoom();
    void HandleLeftRoom();
    void HandleConnectionFailed(engine::net::DisconnectCause cause);
    void HandleDisconnected();
    void HandlePlayerEntered(const engine::net::NetPlayer& player);
    void HandlePlayerLeft(const engine::net::NetPlayer& player);

    std::shared_ptr<OnlineService> service_;
    bool registered_ = false;
};

}  // namespace game
