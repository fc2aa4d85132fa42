#pragma once
// The room server on ENet: binds, accepts peers, feeds their packets to ServerCore and sends
// its answers. Single-threaded; EmbeddedServer runs it on a thread of its own.
//
// Besides the core's rules the host guards what only the transport sees: connections per
// address, and how much output waits for each client (a client that stops reading would
// otherwise make the server hold everything sent to it).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/ServerCore.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetPacket ENetPacket;

namespace server {

class ServerHost : private ServerOutput {
public:
    explicit ServerHost(ServerConfig config, std::function<double()> clock = {});
    ~ServerHost() override;
    ServerHost(const ServerHost&) = delete;
    ServerHost& operator=(const ServerHost&) = delete;

    // Binds the configured address and port (port 0: a free one, see Port()).
    bool Start(std::string& error);
    // Handles what has arrived, waiting up to timeoutMs for the first event.
    void Service(uint32_t timeoutMs);
    // Tells every client the server is going away and closes the socket.
    void Stop();

    uint16_t Port() const { return port_; }
    ServerStats Stats() const;

private:
    struct PeerState {
        ENetPeer* peer = nullptr;
        uint32_t address = 0;
        size_t queued = 0;  // bytes of reliable output not yet acknowledged
        bool overflowed = false;
    };
    struct QueueTicket;

    void Send(std::span<const ConnectionId> to, uint8_t channel, const Bytes& bytes) override;
    void Kick(ConnectionId id, engine::net::DisconnectCause cause) override;

    void Accept(ENetPeer* peer);
    void Forget(ConnectionId id);
    // Drops overflowed clients and resets the peers kicked at once, after the core has returned
    // (the core must never see a client vanish while it handles one).
    void Settle();
    void SendReliable(ConnectionId id, PeerState& state, const Bytes& bytes);
    void Released(ConnectionId id, size_t bytes);
    static void OnPacketFreed(ENetPacket* packet);

    ServerConfig config_;
    std::function<double()> clock_;
    ServerCore core_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    ConnectionId nextId_ = 1;
    std::unordered_map<ConnectionId, PeerState> peers_;
    std::unordered_map<uint32_t, size_t> perAddress_;
    std::vector<ConnectionId> overflowed_;
    std::vector<std::pair<ConnectionId, uint32_t>> resetNow_;
    size_t queuedTotal_ = 0, queuedPeak_ = 0;
    uint64_t addressRefusals_ = 0, outputOverflows_ = 0;
};

}  // namespace server
