#pragma once
// The room server inside the game's own process: bound on the caller's thread (so the port is
// known when Start returns), then serviced on a background thread until Stop.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/ServerConfig.h"
#include "server/ServerCore.h"

namespace server {

class ServerHost;

class EmbeddedServer {
public:
    explicit EmbeddedServer(ServerConfig config);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();
    bool Running() const { return running_; }
    uint16_t Port() const { return port_; }  // the bound port; with port 0 the one picked
    ServerStats Stats() const;

private:
    void Run();

    ServerConfig config_;
    std::unique_ptr<ServerHost> host_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    uint16_t port_ = 0;
    mutable std::mutex statsMutex_;
    ServerStats stats_;
};

}  // namespace server
