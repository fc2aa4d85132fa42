#pragma once
// The room server's rules, apart from any transport: lobbies, rooms, players, properties, the
// instantiation cache, master hand-over, and the checks on what each client may do. ServerHost
// feeds it packets from ENet; tests and fuzzers can feed it directly.
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/Messages.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"

namespace server {

using engine::net::Bytes;
using ConnectionId = uint32_t;  // also the player's id

// Where the core's answers go.
class ServerOutput {
public:
    virtual ~ServerOutput() = default;
    virtual void Send(std::span<const ConnectionId> to, uint8_t channel, const Bytes& bytes) = 0;
    virtual void Kick(ConnectionId id, engine::net::DisconnectCause cause) = 0;
};

struct ServerStats {
    uint64_t connections = 0;  // now
    uint64_t rooms = 0;        // now
    uint64_t messagesIn = 0;
    uint64_t messagesRelayed = 0;  // stream and call copies sent on
    uint64_t malformed = 0;
    uint64_t refused = 0;
    uint64_t rateLimited = 0;
    uint64_t kicked = 0;
    uint64_t joinsRefused = 0;   // over the join rate
    uint64_t helloTimeouts = 0;  // dropped for not greeting in time
    // Counted by the transport (ServerHost):
    uint64_t addressRefusals = 0;  // connections refused over the per-address limit
    uint64_t outputOverflows = 0;  // dropped for letting output pile up
    uint64_t queuedBytes = 0;      // reliable output waiting for clients now
    uint64_t peakQueuedBytes = 0;
};

class ServerCore {
public:
    ServerCore(ServerConfig config, ServerOutput& output);

    void OnConnected(ConnectionId id, double now);
    void OnDisconnected(ConnectionId id);  // goes quietly: the peer is gone already
    void OnPacket(ConnectionId id, uint8_t channel, const uint8_t* data, size_t size, double now);
    // Drops connections that have not greeted within the configured time.
    void Tick(double now);
    // The transport gives up on a client (its output piled up): it leaves its room at once.
    void Drop(ConnectionId id, engine::net::DisconnectCause cause, const std::string& why);

    const ServerStats& Stats() const { return stats_; }
    const ServerConfig& Config() const { return config_; }

private:
    struct Client {
        ConnectionId id = 0;
        bool welcomed = false;
        bool kicked = false;
        std::string appVersion;
        std::string nickname;
        engine::net::Properties properties;
        engine::net::LobbyRef lobby;
        std::string room;  // empty: not in a room
        RateLimiter limiter;
        RateLimiter joins;
        RateLimiter chat;
        uint32_t malformed = 0;
        uint32_t refusals = 0;
        double floodWindowStart = -1;
        uint32_t floodDrops = 0;
        std::vector<uint32_t> objects;
    };
    struct Room {
        std::string name;
        engine::net::LobbyRef lobby;
        std::string appVersion;
        uint8_t maxPlayers = 0;  // as asked for; 0: no limit
        bool open = true;
        bool visible = true;
        engine::net::Properties properties;
        std::vector<std::string> lobbyProperties;
        std::vector<ConnectionId> players;  // in join order
        ConnectionId master = 0;
        std::vector<engine::net::ObjectInfo> objects;  // in creation order, replayed to joiners
    };

    void Handle(Client& c, const engine::net::ClientMessage& m);
    void OnHello(Client& c, const engine::net::msg::Hello& m);
    void OnJoinRandom(Client& c, const engine::net::msg::JoinRandomRoom& m);
    void OnCreate(Client& c, const engine::net::msg::CreateRoom& m);
    void OnJoinByName(Client& c, const engine::net::msg::JoinRoom& m);
    void OnRoomList(Client& c, const engine::net::msg::GetRoomList& m);
    void OnSetRoomProperties(Client& c, Room& r, const engine::net::msg::SetRoomProperties& m);
    void OnSetRoomState(Client& c, Room& r, const engine::net::msg::SetRoomState& m);
    void OnSetPlayerProperties(Client& c, Room& r, const engine::net::msg::SetPlayerProperties& m);
    void OnInstantiate(Client& c, Room& r, const engine::net::msg::Instantiate& m);
    void OnDestroy(Client& c, Room& r, const engine::net::msg::Destroy& m);
    void OnStream(Client& c, Room& r, const engine::net::msg::Stream& m);
    void OnCall(Client& c, Room& r, const engine::net::msg::Call& m);

    void Enter(Client& c, Room& r, const engine::net::PlayerInit& init, engine::net::MsgType op);
    void Leave(Client& c, bool notifyLeaver);
    bool JoinChecks(Client& c, engine::net::MsgType op);
    // Checks that `view` exists and that `c` may drive it; refuses and logs otherwise.
    bool MayUseView(Client& c, Room& r, const engine::net::ViewId& view, engine::net::MsgType op);
    // A scene view the scene can have (1..maxSceneViews, index 0).
    bool IsSceneView(const engine::net::ViewId& view) const;
    // A chat line the room may relay: text within the cap, sender argument the sender, rate.
    bool ChatAllowed(Client& c, const engine::net::msg::Call& m);
    // Whether the room has space for one more player (its own maximum and the server's cap).
    bool HasSpace(const Room& r) const;

    void Refuse(Client& c, engine::net::MsgType op, engine::net::ErrorCode code,
                const std::string& detail, bool reply = true);
    void Malformed(Client& c, const std::string& why);
    void Kick(Client& c, engine::net::DisconnectCause cause, const std::string& why);

    void SendTo(ConnectionId id, const engine::net::ServerMessage& m,
                uint8_t channel = engine::net::kControlChannel);
    void SendToRoom(const Room& r, const engine::net::ServerMessage& m, ConnectionId except = 0,
                    uint8_t channel = engine::net::kControlChannel);
    engine::net::RoomInfo Info(const Room& r) const;
    engine::net::PlayerInfo PlayerOf(const Client& c) const;
    Room* RoomOf(const Client& c);
    std::string NewRoomName();

    ServerConfig config_;
    ServerOutput& out_;
    std::unordered_map<ConnectionId, Client> clients_;
    std::map<std::string, Room> rooms_;
    std::vector<std::string> roomOrder_;  // creation order, for stable listing and matching
    uint64_t roomCounter_ = 0;
    std::mt19937_64 random_;
    ServerStats stats_;
    std::vector<ConnectionId> scratch_;
    std::deque<std::pair<double, ConnectionId>> awaitingHello_;  // in connection order
    double now_ = 0;
};

}  // namespace server
