#pragma once
// The client of the room service. Requests are sent at the send rate; answers and everything
// the room relays come back as NetListener callbacks from Service(), which the game calls once
// per frame. Time comes from an injected clock so tests can drive the rates.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/NetListener.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace engine::net {

struct NetClientSettings {
    std::string appId = "citydrive";
    std::string appVersion = "1.0";
    std::function<double()> clock;  // seconds; empty: a steady clock
    double connectTimeoutSeconds = 5.0;
    uint32_t peerTimeoutMs = 10000;  // silence after which the connection counts as lost
};

struct NetClientStats {
    uint64_t messagesSent = 0;
    uint64_t messagesReceived = 0;
    uint64_t malformedReceived = 0;
    uint64_t wireBytesSent = 0;  // ENet datagram bytes, headers included
    uint64_t wireBytesReceived = 0;
};

class NetClient {
public:
    explicit NetClient(NetClientSettings settings = {});
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    void AddListener(NetListener* listener);
    void RemoveListener(NetListener* listener);

    // Starts connecting; OnConnectedToMaster or OnConnectionFailed follows.
    bool Connect(const std::string& host, uint16_t port);
    void Disconnect();  // OnDisconnected(None) follows
    void Service();

    // Matchmaking. Each returns false, with no callback, when not connected, already in a room
    // or while another join or create is in flight.
    bool JoinLobby(const LobbyRef& lobby);
    bool JoinRandomRoom(const Properties& expected, uint8_t expectedMaxPlayers);
    bool JoinRandomRoom(const Properties& expected, uint8_t expectedMaxPlayers,
                        const LobbyRef& lobby);
    bool CreateRoom(const RoomOptions& options);
    bool CreateRoom(const RoomOptions& options, const LobbyRef& lobby);
    bool JoinRoom(const std::string& name);
    bool LeaveRoom();        // OnLeftRoom, then OnConnectedToMaster
    bool RequestRoomList();  // rooms of the joined lobby; OnRoomListUpdate follows

    // Properties merge per key; a null value deletes the key. The local player's properties
    // set before joining are sent with the join; those set while a join is in flight are sent
    // as soon as it lands, and the local view keeps them throughout.
    bool SetRoomProperties(const Properties& changes);
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    bool SetLocalPlayerProperties(const Properties& changes);
    bool SetPlayerProperties(uint32_t player,
                             const Properties& changes);  // the server allows only one's own
    void SetNickname(const std::string& nickname);

    // Network objects: created from a template name, owned by this player, removed when it
    // leaves. Returns the object id (its views are {LocalPlayerId(), id, 0..viewCount-1}).
    std::optional<uint32_t> Instantiate(const std::string& templateName, engine::Vector3 position,
                                        engine::Quaternion rotation, uint8_t group = 0,
                                        uint8_t viewCount = 1, const Values& data = {});
    bool Destroy(uint32_t object);
    bool SendStream(const ViewId& view, const Values& values);  // unreliable, sequenced
    bool Call(const ViewId& view, const std::string& method, RpcTarget target,
              const Values& args = {});
    bool Ping(uint32_t token);
    // Puts what is queued on the wire now instead of at the next send tick (a load client that
    // keeps its own schedule; views written on a send tick go out at once anyway).
    void SendNow();
    // Sends bytes as they are, bypassing the encoder (tools and tests of the server's checks).
    bool SendRaw(const Bytes& bytes, uint8_t channel);

    void SetSendRate(int perSecond);           // the game sets 10
    void SetSerializationRate(int perSecond);  // the game sets 5
    int SendRate() const { return sendRate_; }
    int SerializationRate() const { return serializationRate_; }

    bool IsConnected() const;  // welcomed by the server, in a room or not
    bool InRoom() const { return state_ == State::InRoom; }
    bool IsBusy() const { return state_ == State::Joining || state_ == State::Leaving; }
    uint32_t LocalPlayerId() const { return localId_; }
    const std::string& Nickname() const { return nickname_; }
    const NetPlayer* LocalPlayer() const;  // in a room: its entry in Players()
    const Properties& LocalPlayerProperties() const { return localProperties_; }
    const NetRoom* CurrentRoom() const { return InRoom() ? &room_ : nullptr; }
    const std::vector<NetPlayer>& Players() const { return players_; }  // in join order
    const NetPlayer* FindPlayer(uint32_t id) const;
    uint32_t MasterClientId() const { return master_; }
    bool IsMasterClient() const { return InRoom() && master_ == localId_; }
    const std::vector<NetObject>& Objects() const { return objects_; }  // in creation order
    const std::vector<RoomInfo>& RoomList() const { return roomList_; }
    const NetClientStats& Stats() const;
    double Now() const;
    // The socket the client receives on (-1 before Connect): readable when Service has work.
    int SocketHandle() const;

    // Forgets the connection without telling the server, as a crashed client would.
    void DropWithoutGoodbye();

private:
    enum class State { Disconnected, Connecting, Handshaking, Ready, Joining, Leaving, InRoom };

    bool Queue(const ClientMessage& message, uint8_t channel = kControlChannel);
    void Flush();
    void HandleEvent(const ENetEvent& event);
    void HandleMessage(const ServerMessage& message);
    void OnRoomJoined(const msg::RoomJoined& m);
    void OnFailed(const msg::OperationFailed& m);
    void LoseConnection(DisconnectCause cause, bool failed);
    void ResetRoom();
    NetPlayer* MutablePlayer(uint32_t id);
    PlayerInit LocalInit() const;
    void Emit(const std::function<void(NetListener&)>& fn);

    NetClientSettings settings_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    State state_ = State::Disconnected;
    double connectStartedAt_ = 0;
    int sendRate_ = 20;
    int serializationRate_ = 10;
    double nextSendAt_ = 0;
    double nextSerializeAt_ = 0;
    struct Outgoing {
        uint8_t channel;
        Bytes bytes;
    };
    std::vector<Outgoing> outgoing_;
    std::vector<NetListener*> listeners_;
    std::vector<DisconnectCause> pendingDisconnects_;

    uint32_t localId_ = 0;
    std::string nickname_;
    Properties localProperties_;
    Properties joinPending_;  // local changes (nulls kept) made after the join went out
    LobbyRef lobby_;
    bool inLobby_ = false;
    NetRoom room_;
    std::vector<NetPlayer> players_;
    uint32_t master_ = 0;
    std::vector<NetObject> objects_;
    uint32_t nextObjectId_ = 1;
    std::vector<RoomInfo> roomList_;
    mutable NetClientStats stats_;
};

}  // namespace engine::net
