#pragma once
// The room server run inside the game's own process, for play on one machine or a LAN. Empty
// (Start fails with a message) in builds without the server library.
#include <cstdint>
#include <memory>
#include <string>

namespace game {

class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port), or on every interface for the local
    // network; false with `error` set when it cannot.
    bool Start(uint16_t port, std::string* error = nullptr, bool localNetwork = false);
    // The address other machines of the local network reach this one at ("HOST:PORT"), or the
    // loopback address when there is no network.
    std::string Address() const;
    void Stop();
    bool Running() const;
    uint16_t Port() const;  // the bound port while running

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace game
