#pragma once
// The room server on ENet: binds, accepts peers, feeds their packets to ServerCore and sends
// its answers. Single-threaded; EmbeddedServer runs it on a thread of its own.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/ServerCore.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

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
    const ServerStats& Stats() const { return core_.Stats(); }

private:
    void Send(std::span<const ConnectionId> to, uint8_t channel, const Bytes& bytes) override;
    void Kick(ConnectionId id, engine::net::DisconnectCause cause) override;

    ServerConfig config_;
    std::function<double()> clock_;
    ServerCore core_;
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    ConnectionId nextId_ = 1;
    std::unordered_map<ConnectionId, ENetPeer*> peers_;
};

}  // namespace server
