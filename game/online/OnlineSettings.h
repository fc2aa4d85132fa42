#pragma once
// Where the game finds its room server and how it names itself there. The defaults reach a
// server on this machine; the game overrides them (LAN host, another port) before connecting.
#include <cstdint>
#include <string>

namespace game {

// The game's own version (the project's), which random joins match rooms on.
std::string GameVersion();

struct OnlineSettings {
    std::string host = "127.0.0.1";
    uint16_t port = 5055;                    // the room server's default port
    std::string appId = "citydrive";         // the server may insist on this name
    std::string appVersion = GameVersion();  // sent on connect
    double connectTimeoutSeconds = 5.0;
    uint32_t peerTimeoutMs = 10000;
};

}  // namespace game
