/*
 * Loads a game server with simulated players and measures how it relays their traffic. Bots
 * connect, fill rooms one after another, then stream car records that start with a send time. A
 * receiving bot subtracts that time from its own clock reading, which works because all bots share
 * one process and one steady clock. Setup pumps every client in a loop, while the timed run drives
 * them through the SwarmClient interface from a single thread that sleeps until a send is due or a
 * socket is readable.
 */
#include "engine/net/BotSwarm.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <thread>
#include <unordered_map>

#include "engine/net/NetClient.h"

namespace engine::net {

namespace {

constexpr size_t kCarRecordBytes = 27;  // a packed car record: 3 raw floats and 7 16-bit values
constexpr double kSweepMs = 50;   // every client is serviced at least this often (acks, pings)
constexpr double kDrainMs = 100;  // after the last send, records still in flight are counted

double SteadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// One simulated player. It registers its own address as the client's listener, so it must stay
// where it was created, which is why the swarm holds bots by unique_ptr.
class Bot : public NetListener, public SwarmClient {
public:
    Bot(const BotSwarmOptions& o, int index) : options_(o) {
        client_.SetSendRate(1000);  // matchmaking at once; streaming at the game's rate
        client_.SetSerializationRate(o.streamRate);
        client_.SetNickname("bot" + std::to_string(index));
        client_.AddListener(this);
    }
    NetClient& client() { return client_; }
    bool failed() const { return failed_; }
    // Being in the room is not enough: streams are addressed by the car's id, so a bot without a
    // car is not ready.
    bool inRoom() const { return client_.InRoom() && car_ != 0; }
    bool connected() const { return connected_; }
    std::vector<double> roundTripMs;

    // Serves as the search filter and as the properties of a newly created room, so that a room
    // made by one bot matches the search of the next.
    Properties Expected() const {
        return {{"room_type", NetValue(options_.roomType)}, {"room_map", NetValue(options_.map)}};
    }
    void StartMatchmaking() { client_.JoinRandomRoom(Expected(), options_.playersPerRoom); }

    // The driver's side: the record goes out as the car's stream, at once, as a view written on
    // a send tick would.
    int Socket() const override { return client_.SocketHandle(); }
    void SendRecord(const std::vector<uint8_t>& record) override {
        client_.SendStream(
            {client_.LocalPlayerId(), car_, 0},
            {NetValue(Bytes(record)), NetValue(static_cast<int32_t>(record.size()))});
        // At a stream rate of 20, records 0, 20 and 40 carry a ping. The counter moves only while
        // pings are on.
        if (options_.pings && records_++ % options_.streamRate == 0) {  // one a second
            pings_[++pingToken_] = SteadyMs();
            client_.Ping(pingToken_);
        }
        client_.SendNow();
    }
    // The sink is set only during this call, so records that arrive while setup services the
    // client directly are ignored.
    void Receive(const RecordSink& sink) override {
        sink_ = &sink;
        client_.Service();
        sink_ = nullptr;
    }

    void OnConnectedToMaster() override { connected_ = true; }
    void OnConnectionFailed(DisconnectCause cause) override {
        failed_ = true;
        cause_ = cause;
    }
    DisconnectCause cause() const { return cause_; }
    // No open room matched, so the bot creates one that later bots can find.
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
    void OnStream(const ViewId&, uint32_t, const Values& values) override {
        if (!sink_ || values.empty() || values[0].type() != ValueType::ByteArray) return;
        const Bytes record = values[0].asBytes();
        (*sink_)(record.data(), record.size());
    }
    // Erasing the entry means a repeated pong is not counted twice, and an unknown token is
    // ignored.
    void OnPong(uint32_t token) override {
        auto it = pings_.find(token);
        if (it == pings_.end()) return;
        roundTripMs.push_back(SteadyMs() - it->second);
        pings_.erase(it);
    }

private:
    // Held by reference, so the options must outlive the bot.
    const BotSwarmOptions& options_;
    NetClient client_;
    bool connected_ = false, failed_ = false;
    DisconnectCause cause_ = DisconnectCause::None;
    uint32_t car_ = 0;
    uint64_t records_ = 0;
    uint32_t pingToken_ = 0;
    std::unordered_map<uint32_t, double> pings_;
    const RecordSink* sink_ = nullptr;
};

// Services every bot on each pass, not only the one being waited for, so connections already made
// are kept going. Returns false if the time runs out first.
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

// Waits until a socket is readable or `untilMs` (steady clock) comes, to the microsecond.
int WaitReady(int epoll, std::vector<epoll_event>& events, double untilMs) {
    // A time already past becomes a zero wait, which only polls.
    const double waitMs = std::max(0.0, untilMs - SteadyMs());
    timespec timeout{};
    // Splits the wait into seconds and nanoseconds: 1500.25 ms becomes 1 s and 500250000 ns.
    timeout.tv_sec = static_cast<time_t>(waitMs / 1000);
    timeout.tv_nsec = static_cast<long>(std::fmod(waitMs, 1000.0) * 1e6);
    // Unlike epoll_wait, this takes a timespec, so waits shorter than a millisecond work. An error
    // returns -1, which the caller's loop treats as nothing ready.
    return epoll_pwait2(epoll, events.data(), static_cast<int>(events.size()), &timeout, nullptr);
}

}  // namespace

Percentiles ComputePercentiles(std::vector<double> samples) {
    Percentiles p;
    p.samples = samples.size();
    if (samples.empty()) return p;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        // Picks the nearest rank without interpolating: for 10 samples, p90 is 0.9 * 9 + 0.5 =
        // 8.6, so index 8.
        size_t i = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
        return samples[std::min(i, samples.size() - 1)];
    };
    p.p50 = at(0.50);
    p.p90 = at(0.90);
    p.p99 = at(0.99);
    return p;
}

// Sends and receives on the calling thread for the given time plus a short drain. With no clients,
// no rate or no epoll descriptor, it returns an empty run.
SwarmRun DriveSwarm(const std::vector<SwarmClient*>& clients, double seconds, int rate,
                    size_t recordBytes) {
    SwarmRun run;
    const size_t n = clients.size();
    if (n == 0 || rate <= 0) return run;
    const int epoll = epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0) return run;
    for (size_t i = 0; i < n; ++i) {
        epoll_event e{};
        e.events = EPOLLIN;
        // The event carries the client's index, which the receive step below uses to find it.
        e.data.u64 = i;
        epoll_ctl(epoll, EPOLL_CTL_ADD, clients[i]->Socket(), &e);
    }
    std::vector<epoll_event> events(std::min<size_t>(n, 1024));
    std::vector<double> samples;
    // Room for eight receptions per record sent; more than that only makes the vector grow.
    samples.reserve(static_cast<size_t>(static_cast<double>(n) * rate * seconds * 8));
    // Never smaller than the time stamp, which overwrites the first bytes before each send; the
    // rest stays zero.
    std::vector<uint8_t> record(std::max(recordBytes, sizeof(double)), 0);

    const double period = 1000.0 / rate;
    const double start = SteadyMs();
    const double end = start + seconds * 1000;
    const SwarmClient::RecordSink sink = [&](const uint8_t* data, size_t size) {
        double stamp = 0;
        if (size < sizeof stamp) return;
        std::memcpy(&stamp, data, sizeof stamp);
        if (stamp < start) return;  // from before the run
        samples.push_back(SteadyMs() - stamp);
        ++run.received;
    };
    // Client i sends at start + (k + i/n) * period: one after another, evenly spread.
    size_t next = 0;
    uint64_t round = 0;
    double nextDue = start, nextSweep = start + kSweepMs;
    for (double now = start; now < end + kDrainMs; now = SteadyMs()) {
        // Catches up on all overdue sends before any receiving, and reads the clock again each
        // time so that it stops at the end of the run.
        for (; now < end && nextDue <= now; now = SteadyMs()) {
            // Stamped at the actual send, not the due time, so a late driver does not add to the
            // measured latency.
            const double stamp = SteadyMs();
            std::memcpy(record.data(), &stamp, sizeof stamp);
            clients[next]->SendRecord(record);
            ++run.sent;
            if (++next == n) {
                next = 0;
                ++round;
            }
            // Computed from the start each time, so rounding and late sends do not build up. With
            // 4 clients at rate 20, round 2 and client 1 fall due at (2 + 0.25) * 50 = 112.5 ms.
            nextDue = start + (static_cast<double>(round) + static_cast<double>(next) / n) * period;
        }
        if (now >= nextSweep) {
            for (SwarmClient* c : clients) c->Receive(sink);
            nextSweep = now + kSweepMs;
        }
        // Once sending is over, only the end of the drain or the next sweep can set the wake-up
        // time.
        const double wakeAt = std::min({now < end ? nextDue : end + kDrainMs, nextSweep});
        const int ready = WaitReady(epoll, events, wakeAt);
        for (int k = 0; k < ready; ++k) clients[events[k].data.u64]->Receive(sink);
    }
    close(epoll);
    // The requested duration, without the drain, since no record is sent during it.
    run.seconds = seconds;
    run.relay = ComputePercentiles(std::move(samples));
    return run;
}

// Runs the stages in order: connect, join rooms, stream, report. Each failed stage returns early
// with an error text, and ok is set only at the very end.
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
    // The wait also ends when a bot fails, to avoid sitting out the timeout, so failure has to be
    // tested again afterwards.
    if (!PumpUntil(bots, options.setupTimeoutSeconds,
                   [&] {
                       return anyFailed() || std::all_of(bots.begin(), bots.end(),
                                                         [](auto& b) { return b->connected(); });
                   }) ||
        anyFailed()) {
        report.error = "not every bot could connect";
        for (auto& b : bots)
            if (b->failed()) {
                report.error += std::string(" (") + DisconnectCauseName(b->cause()) + ")";
                if (b->cause() == DisconnectCause::AddressLimit)
                    report.error += "; the server's maxConnectionsPerAddress is below the bots";
                break;
            }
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
    // Bots that share a room give the same name, so the set's size is the number of different
    // rooms.
    for (auto& b : bots) rooms.insert(b->client().CurrentRoom()->name);
    report.rooms = static_cast<int>(rooms.size());
    report.botsInRooms = options.bots;

    std::vector<uint64_t> wireStart;
    std::vector<SwarmClient*> clients;
    for (auto& b : bots) {
        b->client().SetSendRate(options.sendRate);
        // Taken before streaming starts, so the bytes spent on connecting and matchmaking can be
        // subtracted later.
        wireStart.push_back(b->client().Stats().wireBytesSent);
        clients.push_back(b.get());
    }
    const SwarmRun run = DriveSwarm(clients, options.seconds, options.streamRate, kCarRecordBytes);

    std::vector<double> roundTrip;
    uint64_t wire = 0;
    for (size_t i = 0; i < bots.size(); ++i) {
        auto& b = *bots[i];
        roundTrip.insert(roundTrip.end(), b.roundTripMs.begin(), b.roundTripMs.end());
        wire += b.client().Stats().wireBytesSent - wireStart[i];
    }
    report.relay = run.relay;
    report.roundTrip = ComputePercentiles(std::move(roundTrip));
    report.recordsSentPerSecond = static_cast<double>(run.sent) / options.seconds;
    report.recordsReceivedPerSecond = static_cast<double>(run.received) / options.seconds;
    // Averages over time and bots: 1200000 bytes from 10 bots in 10 s is 12000. The max avoids
    // dividing by zero when there are no bots.
    report.wireBytesPerCarPerSecond =
        static_cast<double>(wire) / options.seconds / std::max(options.bots, 1);
    for (auto& b : bots) b->client().Disconnect();
    report.ok = true;
    return report;
}

}  // namespace engine::net
