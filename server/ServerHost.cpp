#include "server/ServerHost.h"

#include <chrono>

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
ConnectionId IdOf(const ENetPeer* peer) {
    return static_cast<ConnectionId>(reinterpret_cast<uintptr_t>(peer->data));
}
}  // namespace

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
    host_ = enet_host_create(&address, config_.maxConnections, kChannelCount, 0, 0);
    if (!host_) {
        error = "cannot bind " + config_.bindAddress + ":" + std::to_string(config_.port);
        return false;
    }
    // ENet itself drops anything far past our own limit; below that we see it and count it.
    host_->maximumPacketSize = config_.maxMessageBytes * 4;
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    Log::Info("server: listening on " + config_.bindAddress + ":" + std::to_string(port_));
    return true;
}

void ServerHost::Stop() {
    if (!host_) return;
    for (auto& [id, peer] : peers_)
        enet_peer_disconnect(peer, static_cast<uint32_t>(DisconnectCause::ServerShutdown));
    enet_host_flush(host_);
    for (auto& [id, peer] : peers_) {
        core_.OnDisconnected(id);
        enet_peer_reset(peer);
    }
    peers_.clear();
    enet_host_destroy(host_);
    host_ = nullptr;
    Log::Info("server: stopped");
}

void ServerHost::Service(uint32_t timeoutMs) {
    if (!host_) return;
    ENetEvent event;
    int result = enet_host_service(host_, &event, timeoutMs);
    for (int n = 0; result > 0 && n < kMaxEventsPerService; ++n) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const ConnectionId id = nextId_++;
                event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                enet_peer_timeout(event.peer, 0, config_.peerTimeoutMs / 2, config_.peerTimeoutMs);
                peers_[id] = event.peer;
                core_.OnConnected(id);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const ConnectionId id = IdOf(event.peer);
                if (peers_.erase(id)) core_.OnDisconnected(id);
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
        result = enet_host_check_events(host_, &event);
    }
    enet_host_flush(host_);
}

void ServerHost::Send(std::span<const ConnectionId> to, uint8_t channel, const Bytes& bytes) {
    const uint32_t flags =
        channel == kControlChannel ? static_cast<uint32_t>(ENET_PACKET_FLAG_RELIABLE) : 0u;
    // One packet shared by every receiver; ENet frees it after the last send.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return;
    for (ConnectionId id : to) {
        auto it = peers_.find(id);
        if (it != peers_.end()) enet_peer_send(it->second, channel, packet);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void ServerHost::Kick(ConnectionId id, DisconnectCause cause) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    // Later: what is queued for it still goes out, then the disconnect carrying the cause. The
    // core forgets the client when ENet reports the disconnect.
    enet_peer_disconnect_later(it->second, static_cast<uint32_t>(cause));
}

}  // namespace server
