#pragma once
// What the client library reports. Every callback is delivered from NetClient::Service() on the
// caller's thread, to every registered listener in registration order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/Messages.h"

namespace engine::net {

struct NetPlayer {
    uint32_t id = 0;  // stable for the whole connection; ids grow with each connection
    std::string nickname;
    Properties properties;
    bool isLocal = false;
};

struct NetRoom {
    std::string name;
    uint8_t maxPlayers = 0;  // 0: no limit
    bool open = true;
    bool visible = true;
    Properties properties;
    std::vector<std::string> lobbyProperties;
    size_t playerCount = 0;
};

using NetObject = ObjectInfo;

class NetListener {
public:
    virtual ~NetListener() = default;

    // Welcomed by the server; again after each room is left.
    virtual void OnConnectedToMaster() {}
    // The connection could not be made or was lost; OnDisconnected follows.
    virtual void OnConnectionFailed(DisconnectCause) {}
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnJoinedLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}

    virtual void OnJoinedRoom() {}  // joined or created; Players() and CurrentRoom() are set
    virtual void OnLeftRoom() {}
    virtual void OnCreateRoomFailed(ErrorCode, const std::string&) {}
    virtual void OnJoinRoomFailed(ErrorCode, const std::string&) {}
    virtual void OnJoinRandomFailed(ErrorCode, const std::string&) {}
    // The server refused some other request (not the master, not the owner, a limit).
    virtual void OnOperationRefused(MsgType, ErrorCode, const std::string&) {}

    virtual void OnPlayerEntered(const NetPlayer&) {}
    virtual void OnPlayerLeft(const NetPlayer&) {}
    virtual void OnMasterClientSwitched(const NetPlayer&) {}
    // `by` is the player whose request made the change, as the server saw it. The server lets
    // only the master client change the room, but a receiver that acts on a change checks it.
    virtual void OnRoomPropertiesChanged(uint32_t /*by*/, const Properties& /*changes*/) {}
    virtual void OnRoomStateChanged(uint32_t /*by*/, bool /*open*/, bool /*visible*/) {}
    virtual void OnPlayerPropertiesChanged(const NetPlayer&, const Properties&) {}

    virtual void OnInstantiated(const NetObject&) {}
    virtual void OnDestroyed(const NetObject&) {}
    // Time to write the streams of the views this player owns (at the serialization rate).
    virtual void OnSerialize() {}
    virtual void OnStream(const ViewId&, uint32_t /*sender*/, const Values&) {}
    virtual void OnRemoteCall(const ViewId&, uint32_t /*sender*/, const std::string& /*method*/,
                              const Values& /*args*/) {}
    virtual void OnPong(uint32_t /*token*/) {}
};

}  // namespace engine::net
