#include "server/ServerHost.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/net/Enet.h"
#include "engine/runtime/Log.h"

namespace server {

using namespace engine::net;
using engine::Log;

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
constexpr int kMaxEventsPerService = 8192;
// What ENet keeps per queued message besides its bytes (command, packet and list nodes), so the
// output cap bounds the memory really held, not only the payload.
constexpr size_t kPerMessageOverhead = 160;
constexpr size_t kMaxEnetPeerId = 4095;
constexpr size_t kFullHeadroom = 8;  // peers past the limit that hear why they are refused

ConnectionId IdOf(const ENetPeer* peer) {
    return static_cast<ConnectionId>(reinterpret_cast<uintptr_t>(peer->data));
}
std::string AddressText(uint32_t host) {
    char text[64] = {};
    ENetAddress a{host, 0};
    if (enet_address_get_host_ip(&a, text, sizeof text) != 0) return "?";
    return text;
}
bool ShouldLog(uint64_t count) {
    return count <= 20 || count % 100 == 0;
}
}  // namespace

// Rides on each reliable packet, so the host learns when ENet lets go of it (acknowledged, or
// the peer reset).
struct ServerHost::QueueTicket {
    ServerHost* host;
    ConnectionId id;
    size_t bytes;
};

ServerHost::ServerHost(ServerConfig config, std::function<double()> clock)
    : config_(std::move(config)),
      clock_(clock ? std::move(clock) : SteadySeconds),
      core_(config_, *this) {}

ServerHost::~ServerHost() {
    Stop();
}

bool ServerHost::Start(std::string& error) {
    if (host_) return true;
    ENetAddress address{};
    if (!ResolveAddress(config_.bindAddress, config_.port, address)) {
        error = "cannot resolve bind address " + config_.bindAddress;
        return false;
    }
    // A few peers beyond the limit, so a player who comes when the server is full is told so
    // (cause 6) instead of waiting for an answer that never comes.
    host_ =
        enet_host_create(&address, std::min(config_.maxConnections + kFullHeadroom, kMaxEnetPeerId),
                         kChannelCount, 0, 0);
    if (!host_) {
        error = "cannot bind " + config_.bindAddress + ":" + std::to_string(config_.port);
        return false;
    }
    // ENet itself drops anything far past our own limit; below that we see it and count it.
    host_->maximumPacketSize = config_.maxMessageBytes * 4;
    // Connections still shaking hands never reach us; ENet's own per-address cap bounds those,
    // with room above ours so that an established one over our limit hears why it is refused.
    host_->duplicatePeers = std::min(config_.maxConnectionsPerAddress * 2 + 2, kMaxEnetPeerId);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    Log::Info("server: listening on " + config_.bindAddress + ":" + std::to_string(port_));
    return true;
}

void ServerHost::Stop() {
    if (!host_) return;
    for (auto& [id, state] : peers_)
        enet_peer_disconnect(state.peer, static_cast<uint32_t>(DisconnectCause::ServerShutdown));
    enet_host_flush(host_);
    for (auto& [id, state] : peers_) {
        core_.OnDisconnected(id);
        enet_peer_reset(state.peer);
    }
    peers_.clear();
    perAddress_.clear();
    overflowed_.clear();
    resetNow_.clear();
    queuedTotal_ = 0;
    enet_host_destroy(host_);
    host_ = nullptr;
    Log::Info("server: stopped");
}

ServerStats ServerHost::Stats() const {
    ServerStats s = core_.Stats();
    s.addressRefusals = addressRefusals_;
    s.outputOverflows = outputOverflows_;
    s.queuedBytes = queuedTotal_;
    s.peakQueuedBytes = queuedPeak_;
    return s;
}

void ServerHost::Service(uint32_t timeoutMs) {
    if (!host_) return;
    ENetEvent event;
    int result = enet_host_service(host_, &event, timeoutMs);
    for (int n = 0; result > 0 && n < kMaxEventsPerService; ++n) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                Accept(event.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const ConnectionId id = IdOf(event.peer);
                if (peers_.count(id)) {
                    core_.OnDisconnected(id);
                    Forget(id);
                }
                event.peer->data = nullptr;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const ConnectionId id = IdOf(event.peer);
                if (peers_.count(id))
                    core_.OnPacket(id, event.channelID, event.packet->data,
                                   event.packet->dataLength, clock_());
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        Settle();
        result = enet_host_check_events(host_, &event);
    }
    core_.Tick(clock_());
    Settle();
    enet_host_flush(host_);
}

void ServerHost::Accept(ENetPeer* peer) {
    const uint32_t address = peer->address.host;
    if (peers_.size() >= config_.maxConnections) {
        Log::Warning("server: refused a connection from " + AddressText(address) +
                     ": the server is full");
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, static_cast<uint32_t>(DisconnectCause::ServerFull));
        return;
    }
    size_t& held = perAddress_[address];
    if (held >= config_.maxConnectionsPerAddress) {
        if (ShouldLog(++addressRefusals_))
            Log::Warning("server: refused a connection from " + AddressText(address) + ": " +
                         std::to_string(held) + " connections from it already");
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, static_cast<uint32_t>(DisconnectCause::AddressLimit));
        return;
    }
    ++held;
    const ConnectionId id = nextId_++;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    enet_peer_timeout(peer, 0, config_.peerTimeoutMs / 2, config_.peerTimeoutMs);
    peers_[id] = PeerState{peer, address, 0, false};
    core_.OnConnected(id, clock_());
}

void ServerHost::Forget(ConnectionId id) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    auto count = perAddress_.find(it->second.address);
    if (count != perAddress_.end() && --count->second == 0) perAddress_.erase(count);
    queuedTotal_ -= it->second.queued;
    it->second.peer->data = nullptr;
    peers_.erase(it);
}

void ServerHost::Settle() {
    while (!overflowed_.empty() || !resetNow_.empty()) {
        for (ConnectionId id : std::exchange(overflowed_, {})) {
            if (!peers_.count(id)) continue;
            ++outputOverflows_;
            core_.Drop(id, DisconnectCause::OutputOverflow,
                       "more than " + std::to_string(config_.maxQueuedBytesPerClient) +
                           " bytes of output waiting for it");
            // Also when the core had already let it go (a kick still draining its queue).
            resetNow_.emplace_back(id, static_cast<uint32_t>(DisconnectCause::OutputOverflow));
        }
        for (auto [id, cause] : std::exchange(resetNow_, {})) {
            auto it = peers_.find(id);
            if (it == peers_.end()) continue;
            // Now, not later: what is queued for it is freed here instead of being waited on.
            enet_peer_disconnect_now(it->second.peer, cause);
            core_.OnDisconnected(id);
            Forget(id);
        }
    }
}

void ServerHost::Send(std::span<const ConnectionId> to, uint8_t channel, const Bytes& bytes) {
    if (channel == kControlChannel) {
        // One packet per receiver, so each client's backlog is known and can be capped.
        for (ConnectionId id : to) {
            auto it = peers_.find(id);
            if (it != peers_.end() && !it->second.overflowed) SendReliable(id, it->second, bytes);
        }
        return;
    }
    // Streams are unreliable: ENet sends or drops them at the next flush, so nothing piles up
    // and one packet is shared by every receiver (ENet frees it after the last send).
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), 0);
    if (!packet) return;
    for (ConnectionId id : to) {
        auto it = peers_.find(id);
        if (it != peers_.end() && !it->second.overflowed)
            enet_peer_send(it->second.peer, channel, packet);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void ServerHost::SendReliable(ConnectionId id, PeerState& state, const Bytes& bytes) {
    const size_t cost = bytes.size() + kPerMessageOverhead;
    if (state.queued + cost > config_.maxQueuedBytesPerClient) {
        state.overflowed = true;
        overflowed_.push_back(id);
        return;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return;
    packet->userData = new QueueTicket{this, id, cost};
    packet->freeCallback = &ServerHost::OnPacketFreed;
    state.queued += cost;
    queuedTotal_ += cost;
    queuedPeak_ = std::max(queuedPeak_, queuedTotal_);
    if (enet_peer_send(state.peer, kControlChannel, packet) != 0)
        enet_packet_destroy(packet);  // its ticket takes the count back
}

void ServerHost::Released(ConnectionId id, size_t bytes) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;  // forgotten already, with its whole count
    it->second.queued -= std::min(it->second.queued, bytes);
    queuedTotal_ -= std::min(queuedTotal_, bytes);
}

void ServerHost::OnPacketFreed(ENetPacket* packet) {
    auto* ticket = static_cast<QueueTicket*>(packet->userData);
    packet->userData = nullptr;
    if (!ticket) return;
    ticket->host->Released(ticket->id, ticket->bytes);
    delete ticket;
}

void ServerHost::Kick(ConnectionId id, DisconnectCause cause) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    if (cause == DisconnectCause::HelloTimeout || cause == DisconnectCause::OutputOverflow) {
        resetNow_.emplace_back(id, static_cast<uint32_t>(cause));
        return;
    }
    // Later: what is queued for it still goes out, then the disconnect carrying the cause. The
    // core forgets the client when ENet reports the disconnect.
    enet_peer_disconnect_later(it->second.peer, static_cast<uint32_t>(cause));
}

}  // namespace server
