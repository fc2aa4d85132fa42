#pragma once
// Headless load clients: N bots that find or create rooms by room type and map, each stream a
// 27-byte car record at 5 per second from a network-created car, and measure round trips and
// relay latency. Used by `citydrive-tool net bots` and the network benchmark.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::net {

struct BotSwarmOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    int bots = 8;
    int32_t roomType = 6;  // GENERIC
    std::string map = "map_undefined";
    uint8_t playersPerRoom = 8;  // the expected max players of the random join
    double seconds = 5.0;        // streaming time once every bot is in a room
    int streamRate = 5;          // records per second per bot
    int sendRate = 10;
    double setupTimeoutSeconds = 30.0;
};

struct Percentiles {
    size_t samples = 0;
    double p50 = 0, p90 = 0, p99 = 0;  // milliseconds
};
Percentiles ComputePercentiles(std::vector<double> samplesMs);

struct BotSwarmReport {
    bool ok = false;
    std::string error;
    int botsInRooms = 0;
    int rooms = 0;
    Percentiles roundTrip;
    Percentiles relay;  // stream send (at the sender) to receipt (at another bot)
    double recordsSentPerSecond = 0;
    double recordsReceivedPerSecond = 0;
    double wireBytesPerCarPerSecond = 0;  // sent by one bot's client, ENet headers included
};

BotSwarmReport RunBotSwarm(const BotSwarmOptions& options);

}  // namespace engine::net
