#include "engine/net/BotSwarm.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <unordered_map>

#include "engine/net/NetClient.h"

namespace engine::net {

namespace {

constexpr size_t kCarRecordBytes = 27;  // a packed car record: 3 raw floats and 7 16-bit values

double SteadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

class Bot : public NetListener {
public:
    Bot(const BotSwarmOptions& o, int index) : options_(o) {
        client_.SetSendRate(1000);  // matchmaking at once; streaming at the game's rate
        client_.SetSerializationRate(o.streamRate);
        client_.SetNickname("bot" + std::to_string(index));
        client_.AddListener(this);
    }
    NetClient& client() { return client_; }
    bool failed() const { return failed_; }
    bool inRoom() const { return client_.InRoom() && car_ != 0; }
    bool streaming = false;
    std::vector<double> relayMs, roundTripMs;
    uint64_t sent = 0, received = 0;

    Properties Expected() const {
        return {{"room_type", NetValue(options_.roomType)}, {"room_map", NetValue(options_.map)}};
    }
    void StartMatchmaking() { client_.JoinRandomRoom(Expected(), options_.playersPerRoom); }

    void OnConnectedToMaster() override { connected_ = true; }
    void OnConnectionFailed(DisconnectCause) override { failed_ = true; }
    void OnJoinRandomFailed(ErrorCode, const std::string&) override {
        RoomOptions room;
        room.maxPlayers = options_.playersPerRoom;
        room.properties = Expected();
        room.lobbyProperties = {"room_type", "room_map"};
        client_.CreateRoom(room);
    }
    void OnCreateRoomFailed(ErrorCode, const std::string&) override { failed_ = true; }
    void OnJoinedRoom() override {
        if (auto id = client_.Instantiate("bot_car", {}, {})) car_ = *id;
    }
    void OnSerialize() override {
        if (!streaming || car_ == 0) return;
        Bytes record(kCarRecordBytes, 0);
        const double stamp = SteadyMs();
        std::memcpy(record.data(), &stamp, sizeof stamp);  // same process: one clock for all bots
        client_.SendStream(
            {client_.LocalPlayerId(), car_, 0},
            {NetValue(std::move(record)), NetValue(static_cast<int32_t>(kCarRecordBytes))});
        ++sent;
        if (ticks_++ % options_.streamRate == 0) {  // one round trip a second, from the first tick
            pings_[++pingToken_] = SteadyMs();
            client_.Ping(pingToken_);
        }
    }
    void OnStream(const ViewId&, uint32_t, const Values& values) override {
        if (!streaming || values.empty()) return;
        const Bytes record = values[0].asBytes();
        if (record.size() != kCarRecordBytes) return;
        double stamp = 0;
        std::memcpy(&stamp, record.data(), sizeof stamp);
        relayMs.push_back(SteadyMs() - stamp);
        ++received;
    }
    void OnPong(uint32_t token) override {
        auto it = pings_.find(token);
        if (it == pings_.end()) return;
        roundTripMs.push_back(SteadyMs() - it->second);
        pings_.erase(it);
    }
    bool connected() const { return connected_; }

private:
    const BotSwarmOptions& options_;
    NetClient client_;
    bool connected_ = false, failed_ = false;
    uint32_t car_ = 0;
    int ticks_ = 0;
    uint32_t pingToken_ = 0;
    std::unordered_map<uint32_t, double> pings_;
};

template <class Pred>
bool PumpUntil(std::vector<std::unique_ptr<Bot>>& bots, double timeoutS, Pred done) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutS);
    while (std::chrono::steady_clock::now() < deadline) {
        for (auto& b : bots) b->client().Service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

}  // namespace

Percentiles ComputePercentiles(std::vector<double> samples) {
    Percentiles p;
    p.samples = samples.size();
    if (samples.empty()) return p;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        size_t i = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
        return samples[std::min(i, samples.size() - 1)];
    };
    p.p50 = at(0.50);
    p.p90 = at(0.90);
    p.p99 = at(0.99);
    return p;
}

BotSwarmReport RunBotSwarm(const BotSwarmOptions& options) {
    BotSwarmReport report;
    std::vector<std::unique_ptr<Bot>> bots;
    for (int i = 0; i < options.bots; ++i) {
        bots.push_back(std::make_unique<Bot>(options, i));
        if (!bots.back()->client().Connect(options.host, options.port)) {
            report.error = "cannot connect to " + options.host + ":" + std::to_string(options.port);
            return report;
        }
    }
    auto anyFailed = [&] {
        return std::any_of(bots.begin(), bots.end(), [](auto& b) { return b->failed(); });
    };
    if (!PumpUntil(bots, options.setupTimeoutSeconds,
                   [&] {
                       return anyFailed() || std::all_of(bots.begin(), bots.end(),
                                                         [](auto& b) { return b->connected(); });
                   }) ||
        anyFailed()) {
        report.error = "not every bot could connect";
        return report;
    }
    // One at a time, so bots fill rooms in turn instead of all creating their own.
    for (auto& bot : bots) {
        bot->StartMatchmaking();
        if (!PumpUntil(bots, options.setupTimeoutSeconds,
                       [&] { return bot->inRoom() || bot->failed(); }) ||
            bot->failed()) {
            report.error = "a bot could not join or create a room";
            return report;
        }
    }
    std::set<std::string> rooms;
    for (auto& b : bots) rooms.insert(b->client().CurrentRoom()->name);
    report.rooms = static_cast<int>(rooms.size());
    report.botsInRooms = options.bots;

    std::vector<uint64_t> wireStart;
    for (auto& b : bots) {
        b->client().SetSendRate(options.sendRate);
        b->streaming = true;
        wireStart.push_back(b->client().Stats().wireBytesSent);
    }
    const auto start = std::chrono::steady_clock::now();
    PumpUntil(bots, options.seconds, [] { return false; });
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<double> relay, roundTrip;
    uint64_t sent = 0, received = 0, wire = 0;
    for (size_t i = 0; i < bots.size(); ++i) {
        auto& b = *bots[i];
        relay.insert(relay.end(), b.relayMs.begin(), b.relayMs.end());
        roundTrip.insert(roundTrip.end(), b.roundTripMs.begin(), b.roundTripMs.end());
        sent += b.sent;
        received += b.received;
        wire += b.client().Stats().wireBytesSent - wireStart[i];
    }
    report.relay = ComputePercentiles(std::move(relay));
    report.roundTrip = ComputePercentiles(std::move(roundTrip));
    report.recordsSentPerSecond = static_cast<double>(sent) / elapsed;
    report.recordsReceivedPerSecond = static_cast<double>(received) / elapsed;
    report.wireBytesPerCarPerSecond =
        static_cast<double>(wire) / elapsed / std::max(options.bots, 1);
    for (auto& b : bots) b->client().Disconnect();
    report.ok = true;
    return report;
}

}  // namespace engine::net
