/*
 * Drives one ENet connection to the room service as a state machine: Connect opens it, a Hello and
 * the server's Welcome make it Ready, and joins and leaves move it between Ready and InRoom.
 * Requests are encoded into outgoing_ and stay there until Flush hands them to ENet, normally on a
 * send tick inside Service. Service also pumps ENet events, which HandleEvent decodes and passes
 * on. Requests leave the room data untouched; it changes when the server's answers are applied.
 * The caller has to keep calling Service, or nothing is received, timed out or reported.
 */
#include "engine/net/NetClient.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/net/Codec.h"
#include "engine/net/Enet.h"
#include "engine/net/WireStream.h"
#include "engine/runtime/Log.h"

namespace engine::net {

namespace {
// A steady clock does not jump when the system time is changed, which would upset the timeout and
// the send schedule.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
constexpr int kMaxEventsPerService = 4096;  // a flood of incoming data cannot stall a frame
}  // namespace

NetClient::NetClient(NetClientSettings settings) : settings_(std::move(settings)) {
    // Calling an empty std::function throws, so Now() relies on a clock being set here.
    if (!settings_.clock) settings_.clock = SteadySeconds;
}

// Tells the server at once but raises no callbacks, and messages still in outgoing_ are discarded.
// The peer belongs to the host, so the host goes last.
NetClient::~NetClient() {
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    if (host_) enet_host_destroy(host_);
}

double NetClient::Now() const {
    return settings_.clock();
}

int NetClient::SocketHandle() const {
    return host_ ? static_cast<int>(host_->socket) : -1;
}

void NetClient::SendNow() {
    Flush();
}

// Null and repeated pointers are ignored, so a listener gets each callback once. The pointers are
// not owned: a listener must be removed before it is destroyed.
void NetClient::AddListener(NetListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void NetClient::RemoveListener(NetListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// A listener removed by an earlier listener's callback is not called afterwards.
void NetClient::Emit(const std::function<void(NetListener&)>& fn) {
    // Callbacks may add or remove listeners, which would invalidate iterators into listeners_.
    // Iterating over a copy avoids that; a listener added during the round is first called in the
    // next one.
    const auto snapshot = listeners_;
    for (NetListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) fn(*l);
}

// Returns true once the attempt has started, not once it has succeeded. Each early return leaves
// the state Disconnected, so the caller can simply try again.
bool NetClient::Connect(const std::string& hostName, uint16_t port) {
    if (state_ != State::Disconnected || !EnsureEnet()) return false;
    ENetAddress address{};
    if (!ResolveAddress(hostName, port, address)) {
        Log::Warning("net: cannot resolve " + hostName);
        return false;
    }
    // The host is created once, with room for a single peer, and is reused by later connections
    // until the destructor.
    if (!host_) {
        host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        if (!host_) return false;
        host_->maximumPacketSize = limits::kMaxServerMessageBytes;
    }
    peer_ = enet_host_connect(host_, &address, kChannelCount, kProtocolVersion);
    if (!peer_) return false;
    // ENet takes a limit (0 keeps its default), a minimum and a maximum. With peerTimeoutMs at
    // 10000, unacknowledged reliable data ends the connection after 5000 to 10000 ms.
    enet_peer_timeout(peer_, 0, settings_.peerTimeoutMs / 2, settings_.peerTimeoutMs);
    state_ = State::Connecting;
    connectStartedAt_ = Now();
    // Sends the connect request now instead of waiting for the next Service call.
    enet_host_flush(host_);
    return true;
}

void NetClient::Disconnect() {
    if (state_ == State::Disconnected) return;
    // Must run while peer_ is still set, since Flush throws the queue away without a peer.
    Flush();
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    peer_ = nullptr;
    state_ = State::Disconnected;
    ResetRoom();
    inLobby_ = false;
    // enet_peer_disconnect_now produces no ENet event, so the callback is stored here and raised
    // by the next Service call. That keeps listeners from being called inside Disconnect.
    pendingDisconnects_.push_back(DisconnectCause::None);
}

void NetClient::DropWithoutGoodbye() {
    // A reset frees the peer without sending anything, so the server has to notice the silence
    // itself.
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    outgoing_.clear();
    state_ = State::Disconnected;
    ResetRoom();
}

// Common end for timeouts and for disconnects reported by ENet. All state is cleared before the
// callbacks run, so a listener may already call Connect from one of them.
void NetClient::LoseConnection(DisconnectCause cause, bool failed) {
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
    outgoing_.clear();
    state_ = State::Disconnected;
    ResetRoom();
    inLobby_ = false;
    if (failed) Emit([&](NetListener& l) { l.OnConnectionFailed(cause); });
    Emit([&](NetListener& l) { l.OnDisconnected(cause); });
}

// Clears what belongs to one room. The local player's id, nickname and properties stay for the
// next join, and nextObjectId_ keeps counting so object ids do not repeat in a later room.
void NetClient::ResetRoom() {
    room_ = {};
    players_.clear();
    objects_.clear();
    master_ = 0;
    joinPending_.clear();
}

void NetClient::Service() {
    // The list is emptied before the callbacks, so a Disconnect made by a listener is reported on
    // the next call instead of changing the list being walked. This comes before the host check
    // and before new events.
    for (auto cause : std::exchange(pendingDisconnects_, {}))
        Emit([&](NetListener& l) { l.OnDisconnected(cause); });
    if (!host_) return;
    ENetEvent event;
    // The zero timeout makes ENet return immediately when nothing is waiting.
    for (int i = 0; i < kMaxEventsPerService && host_ && enet_host_service(host_, &event, 0) > 0;
         ++i)
        HandleEvent(event);

    const double now = Now();
    // One deadline, counted from Connect, covers both the ENet connect and the wait for Welcome.
    // The send tick is skipped meanwhile; Hello is flushed directly by HandleEvent.
    if (state_ == State::Connecting || state_ == State::Handshaking) {
        if (now - connectStartedAt_ > settings_.connectTimeoutSeconds)
            LoseConnection(DisconnectCause::ConnectFailed, true);
        return;
    }
    if (now < nextSendAt_) return;
    // Adding to the old deadline keeps the average rate despite uneven frames, and max() limits
    // the catching up after a stall. At 20 per second with a deadline of 1.00, a call at 1.01 sets
    // 1.05, while a call at 1.30 sets 1.30 and not a backlog of five ticks.
    nextSendAt_ = std::max(nextSendAt_ + 1.0 / sendRate_, now);
    // Serialization runs on send ticks, so what the views write goes out at once.
    if (state_ == State::InRoom && now >= nextSerializeAt_) {
        // Same scheme as above. Being nested in the send tick, serialization cannot run faster
        // than the send rate; at 20 and 10 it falls on about every second tick.
        nextSerializeAt_ = std::max(nextSerializeAt_ + 1.0 / serializationRate_, now);
        Emit([](NetListener& l) { l.OnSerialize(); });
    }
    Flush();
}

void NetClient::Flush() {
    if (!peer_ || !host_) {
        // Without a peer the queue is dropped, so old messages cannot leak into a later
        // connection.
        outgoing_.clear();
        return;
    }
    for (auto& out : outgoing_) {
        // Only the control channel is resent on loss. Other channels use ENet's unreliable
        // sequenced delivery, where late packets are dropped.
        const uint32_t flags =
            out.channel == kControlChannel ? static_cast<uint32_t>(ENET_PACKET_FLAG_RELIABLE) : 0u;
        ENetPacket* packet = enet_packet_create(out.bytes.data(), out.bytes.size(), flags);
        // A successful enet_peer_send takes over the packet; on failure it still belongs to the
        // caller and would leak.
        if (packet && enet_peer_send(peer_, out.channel, packet) != 0) enet_packet_destroy(packet);
    }
    outgoing_.clear();
    enet_host_flush(host_);
}

// True means the message was accepted into the queue, not that it was sent or that the server
// agreed.
bool NetClient::Queue(const ClientMessage& message, uint8_t channel) {
    Bytes bytes = Encode(message);
    if (bytes.empty()) {
        Log::Warning(std::string("net: message over the protocol limits not sent: ") +
                     MsgTypeName(TypeOf(message)));
        return false;
    }
    return SendRaw(bytes, channel);
}

bool NetClient::SendRaw(const Bytes& bytes, uint8_t channel) {
    // Handshaking is let through because Hello itself takes this path.
    if (!peer_ || state_ == State::Connecting || channel >= kChannelCount) return false;
    outgoing_.push_back({channel, bytes});
    ++stats_.messagesSent;
    return true;
}

void NetClient::HandleEvent(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            state_ = State::Handshaking;
            Queue(msg::Hello{kProtocolVersion, settings_.appId, settings_.appVersion});
            // Service returns before its own Flush during the handshake, so Hello would otherwise
            // stay queued until the timeout.
            Flush();
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            peer_ = nullptr;  // ENet has already released it
            const bool wasConnecting = state_ == State::Connecting || state_ == State::Handshaking;
            auto cause = static_cast<DisconnectCause>(event.data);
            // Zero means no reason was given, as when ENet itself times out. The state then
            // decides: Handshaking gives ConnectFailed, InRoom gives Timeout. A nonzero value is
            // taken as the cause directly.
            if (event.data == 0)
                cause = wasConnecting ? DisconnectCause::ConnectFailed : DisconnectCause::Timeout;
            LoseConnection(cause, true);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            ++stats_.messagesReceived;
            auto message = DecodeServerMessage(event.packet->data, event.packet->dataLength);
            // A received packet belongs to the receiver. It is freed before the message is
            // handled, so the decoded message must not point into it.
            enet_packet_destroy(event.packet);
            if (!message) {
                // Logs the 1st, 101st, 201st and so on, so a stream of bad messages does not fill
                // the log.
                if (stats_.malformedReceived++ % 100 == 0)
                    Log::Warning("net: malformed message from server dropped");
                break;
            }
            HandleMessage(*message);
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

bool NetClient::IsConnected() const {
    return state_ == State::Ready || state_ == State::Joining || state_ == State::Leaving ||
           state_ == State::InRoom;
}

const NetClientStats& NetClient::Stats() const {
    // Byte totals are copied from ENet on request; the struct is mutable so that this const method
    // can refresh it.
    if (host_) {
        stats_.wireBytesSent = host_->totalSentData;
        stats_.wireBytesReceived = host_->totalReceivedData;
    }
    return stats_;
}

// The pointer refers into players_ and is valid only until that list changes. Code that raises
// callbacks copies the player first.
const NetPlayer* NetClient::FindPlayer(uint32_t id) const {
    for (const auto& p : players_)
        if (p.id == id) return &p;
    return nullptr;
}

NetPlayer* NetClient::MutablePlayer(uint32_t id) {
    return const_cast<NetPlayer*>(FindPlayer(id));
}

const NetPlayer* NetClient::LocalPlayer() const {
    return FindPlayer(localId_);
}

void NetClient::SetSendRate(int perSecond) {
    // The lower bound also keeps the 1.0 / rate in Service from dividing by zero: 0 becomes 1.
    sendRate_ = std::clamp(perSecond, 1, 1000);
}
void NetClient::SetSerializationRate(int perSecond) {
    serializationRate_ = std::clamp(perSecond, 1, 1000);
}
void NetClient::SetNickname(const std::string& nickname) {
    // Nothing is sent: the name travels with the next create or join.
    nickname_ = nickname;
}

PlayerInit NetClient::LocalInit() const {
    return {nickname_, localProperties_};
}

bool NetClient::JoinLobby(const LobbyRef& lobby) {
    if (state_ != State::Ready) return false;
    // Stored before the server answers, so a CreateRoom made right after this one already uses the
    // new lobby.
    lobby_ = lobby;
    return Queue(msg::JoinLobby{lobby});
}

bool NetClient::RequestRoomList() {
    if (!IsConnected()) return false;
    return Queue(msg::GetRoomList{lobby_});
}

bool NetClient::JoinRandomRoom(const Properties& expected, uint8_t expectedMaxPlayers) {
    return JoinRandomRoom(expected, expectedMaxPlayers, lobby_);
}

bool NetClient::JoinRandomRoom(const Properties& expected, uint8_t expectedMaxPlayers,
                               const LobbyRef& lobby) {
    if (state_ != State::Ready) return false;
    // The state moves to Joining only after the message was queued, so an oversized request leaves
    // the client Ready. Joining then blocks further joins until RoomJoined or OperationFailed
    // arrives.
    if (!Queue(msg::JoinRandomRoom{lobby, expected, expectedMaxPlayers, LocalInit()})) return false;
    state_ = State::Joining;
    return true;
}

bool NetClient::CreateRoom(const RoomOptions& options) {
    return CreateRoom(options, lobby_);
}

bool NetClient::CreateRoom(const RoomOptions& options, const LobbyRef& lobby) {
    if (state_ != State::Ready) return false;
    if (!Queue(msg::CreateRoom{lobby, options, LocalInit()})) return false;
    state_ = State::Joining;
    return true;
}

bool NetClient::JoinRoom(const std::string& name) {
    if (state_ != State::Ready) return false;
    if (!Queue(msg::JoinRoom{name, LocalInit()})) return false;
    state_ = State::Joining;
    return true;
}

bool NetClient::LeaveRoom() {
    if (state_ != State::InRoom) return false;
    if (!Queue(msg::LeaveRoom{})) return false;
    // The room data stays until LeftRoom arrives, and what the room relays meanwhile is still
    // applied.
    state_ = State::Leaving;
    return true;
}

bool NetClient::SetRoomProperties(const Properties& changes) {
    return InRoom() && Queue(msg::SetRoomProperties{changes});
}

bool NetClient::SetRoomOpen(bool open) {
    // The message carries both flags, so the one not being changed is filled in from room_.
    return InRoom() && Queue(msg::SetRoomState{open, room_.visible});
}
bool NetClient::SetRoomVisible(bool visible) {
    return InRoom() && Queue(msg::SetRoomState{room_.open, visible});
}

bool NetClient::SetLocalPlayerProperties(const Properties& changes) {
    if (InRoom()) return SetPlayerProperties(localId_, changes);
    MergeProperties(localProperties_, changes);  // goes out with the next join
    // A join in flight already carried the old table: these follow once it lands.
    if (state_ == State::Joining)
        for (const auto& [key, value] : changes) joinPending_[key] = value;
    return true;
}

bool NetClient::SetPlayerProperties(uint32_t player, const Properties& changes) {
    return InRoom() && Queue(msg::SetPlayerProperties{player, changes});
}

// The id is chosen locally and returned without waiting for the server. The object itself enters
// objects_ only when an Instantiated message arrives.
std::optional<uint32_t> NetClient::Instantiate(const std::string& templateName,
                                               engine::Vector3 position,
                                               engine::Quaternion rotation, uint8_t group,
                                               uint8_t viewCount, const Values& data) {
    if (!InRoom()) return std::nullopt;
    ObjectInfo info{localId_, nextObjectId_, templateName, group,
                    position, rotation,      viewCount,    data};
    if (!Queue(msg::Instantiate{info})) return std::nullopt;
    // The counter advances only on success, so a message that could not be queued uses up no id.
    return nextObjectId_++;
}

bool NetClient::Destroy(uint32_t object) {
    return InRoom() && Queue(msg::Destroy{object});
}

bool NetClient::SendStream(const ViewId& view, const Values& values) {
    return InRoom() && Queue(msg::Stream{view, values}, kStreamChannel);
}

bool NetClient::Call(const ViewId& view, const std::string& method, RpcTarget target,
                     const Values& args) {
    return InRoom() && Queue(msg::Call{view, target, method, args});
}

// The ping waits for a send tick like other messages, so a measured round trip includes that wait,
// up to about 50 ms at 20 per second, unless SendNow follows.
bool NetClient::Ping(uint32_t token) {
    return IsConnected() && Queue(msg::Ping{token});
}

}  // namespace engine::net
