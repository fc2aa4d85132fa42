// Connections, decoding, dispatch and the refusal and kick paths of the room server.
#include "server/ServerCore.h"

#include <algorithm>

#include "engine/net/Codec.h"
#include "engine/runtime/Log.h"

namespace server {

using namespace engine::net;
using engine::Log;

namespace {
// Merges the call operators of several lambdas into one overload set, so std::visit in Handle
// picks the lambda by message type. A message type that no lambda accepts fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas, whose types have no names to write out.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Log refusals and drops of one client at first, then only now and then, so a hostile client
// cannot flood the log.
bool ShouldLog(uint32_t count) {
    // Counts 1 to 20 are logged, then 100, 200 and so on; 21 to 99 stay silent.
    return count <= 20 || count % 100 == 0;
}
}  // namespace

// The config parameter has been moved from by the time random_ is built, so the seed comes from
// config_, which is declared earlier and thus ready. The output is held by reference and must
// outlive the core.
ServerCore::ServerCore(ServerConfig config, ServerOutput& output)
    : config_(std::move(config)), out_(output), random_(config_.seed) {}

void ServerCore::OnConnected(ConnectionId id, double now) {
    // The stored clock only moves forward, even if a caller passes an earlier time.
    now_ = std::max(now_, now);
    Client c;
    c.id = id;
    c.limiter =
        RateLimiter(config_.messagesPerSecond, config_.burstMessages, config_.bytesPerSecond);
    // Joins carry no size limit of their own: the message bucket bounds their bytes.
    c.joins = RateLimiter(config_.joinsPerSecond, config_.burstJoins, 1e18);
    c.chat = RateLimiter(config_.chatPerSecond, config_.burstChat, 1e18);
    clients_[id] = std::move(c);
    // Appending keeps the oldest connection in front as long as callers pass times that do not go
    // back. Tick relies on that order.
    awaitingHello_.emplace_back(now, id);
    stats_.connections = clients_.size();
}

void ServerCore::Tick(double now) {
    now_ = std::max(now_, now);
    const double limit = config_.helloTimeoutMs / 1000.0;
    // All connections share one limit, so the loop can stop at the first entry that is not yet
    // due. With 5000 ms, a connection made at 12.0 is due at 17.0.
    while (!awaitingHello_.empty() && now - awaitingHello_.front().first >= limit) {
        const ConnectionId id = awaitingHello_.front().second;
        awaitingHello_.pop_front();
        auto it = clients_.find(id);
        // Neither greeting nor disconnecting removes an entry from the queue, so entries that no
        // longer matter are skipped here.
        if (it == clients_.end() || it->second.welcomed || it->second.kicked) continue;
        ++stats_.helloTimeouts;
        // Quietly: a flood of silent connections must not flood the log either.
        if (ShouldLog(static_cast<uint32_t>(stats_.helloTimeouts)))
            Log::Warning("server: player " + std::to_string(id) + " sent no greeting within " +
                         std::to_string(config_.helloTimeoutMs) + " ms; disconnecting");
        // Kick() is bypassed because it logs every time. There is no room to leave either, since
        // OnPacket lets nothing but a Hello through before the greeting.
        it->second.kicked = true;
        ++stats_.kicked;
        out_.Kick(id, DisconnectCause::HelloTimeout);
    }
}

// An id that is already gone is ignored, so the transport may report late.
void ServerCore::Drop(ConnectionId id, DisconnectCause cause, const std::string& why) {
    auto it = clients_.find(id);
    if (it != clients_.end()) Kick(it->second, cause, why);
}

void ServerCore::OnDisconnected(ConnectionId id) {
    auto it = clients_.find(id);
    if (it == clients_.end()) return;
    if (!it->second.kicked) Log::Info("server: player " + std::to_string(id) + " disconnected");
    // This also runs for clients that Kick already took through Leave, so Leave must bear a second
    // call for the same client. It has to come before the erase, which destroys the record it
    // works on.
    Leave(it->second, false);
    clients_.erase(it);
    stats_.connections = clients_.size();
}

// Checks run from cheap to costly: rate, size, decoding, channel, greeting. Packets of a kicked
// client are ignored until OnDisconnected removes its record.
void ServerCore::OnPacket(ConnectionId id, uint8_t channel, const uint8_t* data, size_t size,
                          double now) {
    auto it = clients_.find(id);
    if (it == clients_.end() || it->second.kicked) return;
    Client& c = it->second;
    now_ = std::max(now_, now);
    ++stats_.messagesIn;

    if (!c.limiter.Allow(now, size)) {
        ++stats_.rateLimited;
        // A window opens at a dropped message, not on a fixed beat; -1 means none has opened yet.
        // Drops at 10.0 and 10.9 share a window, and one at 11.0 starts the next with a fresh
        // count.
        if (c.floodWindowStart < 0 || now - c.floodWindowStart >= 1.0) {
            c.floodWindowStart = now;
            c.floodDrops = 0;
        }
        // Warns once per window, however many messages it drops.
        if (++c.floodDrops == 1)
            Log::Warning("server: player " + std::to_string(id) +
                         " is over the rate limit; dropping messages");
        // The limit itself is still tolerated: with 400, the 401st drop in one window kicks.
        if (c.floodDrops > config_.floodDropsBeforeKick)
            Kick(c, DisconnectCause::Flooding, "flooding");
        return;
    }
    if (size > config_.maxMessageBytes) {
        Malformed(c, "oversized packet of " + std::to_string(size) + " bytes");
        return;
    }
    auto message = DecodeClientMessage(data, size);
    if (!message) {
        Malformed(c, "undecodable packet of " + std::to_string(size) + " bytes");
        return;
    }
    const bool isStream = std::holds_alternative<msg::Stream>(*message);
    // Comparing the two flags catches both mistakes: a stream on another channel, and any other
    // message on the stream channel.
    if (isStream != (channel == kStreamChannel)) {
        Malformed(c, std::string(MsgTypeName(TypeOf(*message))) + " on the wrong channel");
        return;
    }
    if (!c.welcomed && !std::holds_alternative<msg::Hello>(*message)) {
        Malformed(c, std::string(MsgTypeName(TypeOf(*message))) + " before the greeting");
        return;
    }
    Handle(c, *message);
}

// The room is looked up once, before dispatch, and is null for a client outside any room. Handlers
// that take a Room& run only after needRoom has said yes, so the dereference holds.
void ServerCore::Handle(Client& c, const ClientMessage& message) {
    Room* room = RoomOf(c);
    auto needRoom = [&](MsgType op) {
        if (room) return true;
        // A refused stream is counted and logged but gets no reply, unlike the other operations.
        Refuse(c, op, ErrorCode::NotInRoom, "not in a room", op != MsgType::Stream);
        return false;
    };
    std::visit(Overloaded{
                   [&](const msg::Hello& m) { OnHello(c, m); },
                   [&](const msg::JoinLobby& m) {
                       c.lobby = m.lobby;
                       SendTo(c.id, msg::LobbyJoined{m.lobby});
                   },
                   [&](const msg::JoinRandomRoom& m) { OnJoinRandom(c, m); },
                   [&](const msg::CreateRoom& m) { OnCreate(c, m); },
                   [&](const msg::JoinRoom& m) { OnJoinByName(c, m); },
                   [&](const msg::LeaveRoom&) {
                       if (needRoom(MsgType::LeaveRoom)) Leave(c, true);
                   },
                   [&](const msg::SetRoomProperties& m) {
                       if (needRoom(m.kType)) OnSetRoomProperties(c, *room, m);
                   },
                   [&](const msg::SetRoomState& m) {
                       if (needRoom(m.kType)) OnSetRoomState(c, *room, m);
                   },
                   [&](const msg::SetPlayerProperties& m) {
                       if (needRoom(m.kType)) OnSetPlayerProperties(c, *room, m);
                   },
                   [&](const msg::Instantiate& m) {
                       if (needRoom(m.kType)) OnInstantiate(c, *room, m);
                   },
                   [&](const msg::Destroy& m) {
                       if (needRoom(m.kType)) OnDestroy(c, *room, m);
                   },
                   [&](const msg::Stream& m) {
                       if (needRoom(m.kType)) OnStream(c, *room, m);
                   },
                   [&](const msg::Call& m) {
                       if (needRoom(m.kType)) OnCall(c, *room, m);
                   },
                   [&](const msg::Ping& m) { SendTo(c.id, msg::Pong{m.token}); },
                   [&](const msg::GetRoomList& m) { OnRoomList(c, m); },
               },
               message);
}

void ServerCore::OnHello(Client& c, const msg::Hello& m) {
    // A repeated greeting counts towards the malformed limit rather than kicking at once, and
    // leaves the first greeting in force.
    if (c.welcomed) {
        Malformed(c, "second greeting");
        return;
    }
    if (m.protocol != kProtocolVersion) {
        Kick(c, DisconnectCause::ProtocolMismatch,
             "protocol version " + std::to_string(m.protocol));
        return;
    }
    if (!config_.appId.empty() && m.appId != config_.appId) {
        Kick(c, DisconnectCause::AppRejected, "unknown application");
        return;
    }
    c.welcomed = true;
    c.appVersion = m.appVersion;
    Log::Info("server: player " + std::to_string(c.id) + " connected (version " + m.appVersion +
              ")");
    SendTo(c.id, msg::Welcome{kProtocolVersion, c.id});
}

// For well-formed requests that are not allowed. It never kicks by itself; the per-client count
// thins out the log. The detail goes to the log only, while the client gets the code and its name.
void ServerCore::Refuse(Client& c, MsgType op, ErrorCode code, const std::string& detail,
                        bool reply) {
    ++stats_.refused;
    if (ShouldLog(++c.refusals))
        Log::Warning("server: refused " + std::string(MsgTypeName(op)) + " from player " +
                     std::to_string(c.id) + ": " + ErrorCodeName(code) + " (" + detail + ")");
    if (reply) SendTo(c.id, msg::OperationFailed{op, code, ErrorCodeName(code)});
}

void ServerCore::Malformed(Client& c, const std::string& why) {
    ++stats_.malformed;
    ++c.malformed;
    if (ShouldLog(c.malformed))
        Log::Warning("server: malformed packet from player " + std::to_string(c.id) +
                     " dropped: " + why);
    // The limit itself kicks: with 8, the eighth malformed packet does it. Callers return right
    // after, since the client may be kicked by then.
    if (c.malformed >= config_.malformedBeforeKick)
        Kick(c, DisconnectCause::MalformedPackets, "too many malformed packets");
}

void ServerCore::Kick(Client& c, DisconnectCause cause, const std::string& why) {
    if (c.kicked) return;
    // Marked before Leave runs, so a further Kick for this client returns at once and is not
    // counted twice. The record stays in clients_ until OnDisconnected erases it.
    c.kicked = true;
    ++stats_.kicked;
    Log::Warning("server: disconnecting player " + std::to_string(c.id) + ": " + why);
    Leave(c, false);
    out_.Kick(c.id, cause);
}

void ServerCore::SendTo(ConnectionId id, const ServerMessage& m, uint8_t channel) {
    Bytes bytes = Encode(m);
    // An empty result means the message could not be encoded; it is logged and nothing is sent.
    if (bytes.empty()) {
        Log::Error(std::string("server: could not encode ") + MsgTypeName(TypeOf(m)));
        return;
    }
    // The span points at this function's own parameter, so Send must not keep it after returning.
    out_.Send(std::span<const ConnectionId>(&id, 1), channel, bytes);
}

void ServerCore::SendToRoom(const Room& r, const ServerMessage& m, ConnectionId except,
                            uint8_t channel) {
    // The recipient list is a member reused from call to call, so its contents last only until the
    // next room send. The message is encoded once for all recipients, and not at all if nobody is
    // left to receive it.
    scratch_.clear();
    for (ConnectionId p : r.players)
        if (p != except) scratch_.push_back(p);
    if (scratch_.empty()) return;
    Bytes bytes = Encode(m);
    if (bytes.empty()) {
        Log::Error(std::string("server: could not encode ") + MsgTypeName(TypeOf(m)));
        return;
    }
    out_.Send(scratch_, channel, bytes);
}

// The pointer leads into a std::map, so it survives other rooms being added or removed but dangles
// once this room is erased.
ServerCore::Room* ServerCore::RoomOf(const Client& c) {
    if (c.room.empty()) return nullptr;
    auto it = rooms_.find(c.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

RoomInfo ServerCore::Info(const Room& r) const {
    // The player count is narrowed to one byte, so a room must not exceed 255 players; 256 would
    // read as 0.
    return {
        r.name,       r.maxPlayers,     r.open, r.visible, static_cast<uint8_t>(r.players.size()),
        r.properties, r.lobbyProperties};
}

PlayerInfo ServerCore::PlayerOf(const Client& c) const {
    return {c.id, c.nickname, c.properties};
}

}  // namespace server
