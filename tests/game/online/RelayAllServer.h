#pragma once
// A room server that checks nothing: one room, and every request carried out and relayed to
// everyone with the sender stamped, as a careless or modified server would. It shows what the
// receivers check for themselves. Runs on its own thread on 127.0.0.1 (a free port).
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/net/Codec.h"
#include "engine/net/Enet.h"

namespace onlinetest {

class RelayAllServer {
public:
    RelayAllServer() = default;
    ~RelayAllServer() { Stop(); }
    RelayAllServer(const RelayAllServer&) = delete;
    RelayAllServer& operator=(const RelayAllServer&) = delete;

    bool Start();
    void Stop();
    uint16_t Port() const { return port_; }

private:
    struct Member {
        ENetPeer* peer = nullptr;
        engine::net::PlayerInfo info;
    };

    void Run();
    void Handle(ENetPeer* peer, const engine::net::ClientMessage& message);
    void Join(ENetPeer* peer, const engine::net::PlayerInit& player);
    void Leave(uint32_t id);
    void Send(ENetPeer* peer, const engine::net::ServerMessage& message);
    void SendAll(const engine::net::ServerMessage& message, uint32_t except = 0);
    Member* Find(uint32_t id);

    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Owned by the server thread once started.
    uint32_t nextId_ = 1;
    bool roomExists_ = false;
    engine::net::RoomInfo room_;
    std::vector<Member> members_;  // in join order; the first is the master
};

}  // namespace onlinetest
