#pragma once
// Settings of the room server: where it listens, its limits and rates, and which remote calls
// only the master client may send. Read from a small JSON file; every key is optional.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = 5055;             // 0: pick a free port
    std::string appId = "citydrive";  // clients must name this application (empty: any)
    size_t maxConnections = 1024;
    size_t maxRooms = 4096;
    // Most players one room holds, whatever it asked for. A room keeps the maximum it asked for
    // (0: no limit), so random joins match on that number; this cap only stops further joins.
    uint8_t maxPlayersPerRoom = 255;
    size_t maxObjectsPerPlayer = 64;
    size_t maxObjectsPerRoom = 1024;
    size_t maxPropertyBytes = 16 * 1024;  // encoded size of one room's or player's table
    size_t maxMessageBytes = 16 * 1024;   // larger packets count as malformed
    double messagesPerSecond = 200;       // per connection, token bucket
    double burstMessages = 400;
    double bytesPerSecond = 256 * 1024;
    uint32_t floodDropsBeforeKick = 400;  // rate-limited messages within one second
    uint32_t malformedBeforeKick = 8;
    uint32_t peerTimeoutMs = 10000;  // silence after which a client counts as gone
    // A connection must greet within this time, or it is dropped (cause 10).
    uint32_t helloTimeoutMs = 5000;
    // Connections held at once from one IP address; more are refused (cause 9).
    size_t maxConnectionsPerAddress = 32;
    // Reliable output waiting for one client (queued or not yet acknowledged); a client that lets
    // more pile up is dropped (cause 11). A join replays the room's objects at once, so keep it
    // well above what a busy room's objects take.
    size_t maxQueuedBytesPerClient = 8 * 1024 * 1024;
    // Joins (create, random, by name) per connection, token bucket; the rest are refused.
    double joinsPerSecond = 2;
    double burstJoins = 10;
    std::vector<std::string> masterOnlyCalls = {"StartCountDown", "OnRaceStart"};
    // Scene views (owner 0) are numbered 1..maxSceneViews by the scene; they belong to the
    // master. Other players may call on them only the methods listed here.
    uint32_t maxSceneViews = 64;
    std::vector<std::string> sceneCallsFromAnyone = {"Chat", "OnItemPickedUp"};
    // Chat lines ("Chat": text, sender) are relayed in one order to everyone; longer lines and
    // lines over the rate are refused, and the sender argument must be the sender itself.
    std::string chatMethod = "Chat";
    size_t maxChatBytes = 280;
    double chatPerSecond = 1;
    double burstChat = 5;
    uint64_t seed = 1;  // random join picks among matching rooms with it
};

// False with a message naming the key when the text is not valid JSON or a value is wrong.
bool ParseServerConfig(const std::string& jsonText, ServerConfig& config, std::string& error);
bool LoadServerConfig(const std::string& path, ServerConfig& config, std::string& error);

}  // namespace server
