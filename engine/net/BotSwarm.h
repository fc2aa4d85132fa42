#pragma once
// Headless load clients: N bots that find or create rooms by room type and map, each stream a
// 27-byte car record at 5 per second from a network-created car, and measure round trips and
// relay latency. Used by `citydrive-tool net bots` and the network benchmark.
//
// The driver (DriveSwarm) is apart from the kind of client, so the benchmark drives a raw relay's
// clients exactly as it drives the bots: the same schedule, the same wait, the same clock.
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
    bool pings = true;  // one round trip a second per bot (off: only the records travel)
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

// One load client as the driver sees it.
class SwarmClient {
public:
    using RecordSink = std::function<void(const uint8_t* record, size_t size)>;
    virtual ~SwarmClient() = default;
    virtual int Socket() const = 0;  // readable when something has arrived
    // Sends one record; it is on the wire when this returns.
    virtual void SendRecord(const std::vector<uint8_t>& record) = 0;
    // Handles what has arrived (or nothing), passing each record received to `sink`.
    virtual void Receive(const RecordSink& sink) = 0;
};

struct SwarmRun {
    Percentiles relay;
    uint64_t sent = 0, received = 0;
    double seconds = 0;
};

// Drives `clients` for `seconds`: each sends a `recordBytes` record `rate` times a second, their
// phases spread evenly over the period as independent players' are. Records carry their send
// time; the driver waits on every socket at once and times each record as it is read.
SwarmRun DriveSwarm(const std::vector<SwarmClient*>& clients, double seconds, int rate,
                    size_t recordBytes);

}  // namespace engine::net
