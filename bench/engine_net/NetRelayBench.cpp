// Relay latency and throughput of the room server against a raw ENet relay on the same machine,
// in the same run: rooms of clients streaming 27-byte car records at 5 per second. Both sides
// are driven by the same driver (engine::net::DriveSwarm: the same schedule, wait and clock);
// only the clients differ (the game's NetClient in rooms of the server, bare ENet hosts whose
// packets the relay copies to the others of their group).
//   bench_engine_net [--rooms 100] [--bots-per-room 8] [--seconds 3] [benchmark flags]
// Each benchmark's time is its relay p99, so
//   bench/ratios.py bench_engine_net RoomServerRelay:RawEnetRelay
// prints the p99 ratio; the program prints the throughput ratio itself.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/BotSwarm.h"
#include "engine/net/Enet.h"
#include "engine/runtime/Log.h"
#include "server/EmbeddedServer.h"

namespace {

using engine::net::Percentiles;

constexpr size_t kRecordBytes = 27;
constexpr int kRecordRate = 5;

int rooms = 100, perRoom = 8;
double seconds = 3;

struct Result {
    Percentiles relay;
    double receivedPerSecond = 0;
    double wireBytesPerCarPerSecond = 0;
};
std::vector<Result> rawResults, serverResults;  // one per repetition

// A bare ENet client: the record is the packet.
class RawClient : public engine::net::SwarmClient {
public:
    explicit RawClient(const ENetAddress& relay) {
        host_ = enet_host_create(nullptr, 1, 2, 0, 0);
        if (host_) peer_ = enet_host_connect(host_, &relay, 2, 0);
    }
    ~RawClient() override {
        if (peer_) enet_peer_disconnect_now(peer_, 0);
        if (host_) enet_host_destroy(host_);
    }
    bool Connected() const { return peer_ && peer_->state == ENET_PEER_STATE_CONNECTED; }
    uint64_t WireBytesSent() const { return host_ ? host_->totalSentData : 0; }

    int Socket() const override { return static_cast<int>(host_->socket); }
    void SendRecord(const std::vector<uint8_t>& record) override {
        enet_peer_send(peer_, 1, enet_packet_create(record.data(), record.size(), 0));
        enet_host_flush(host_);
    }
    void Receive(const RecordSink& sink) override {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0)
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                sink(e.packet->data, e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
    }

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

// The baseline: a bare ENet host that sends each packet on to the other members of its group,
// serviced the way the room server's thread services its host.
class RawRelay {
public:
    RawRelay(int groups, int perGroup) : members_(groups), perGroup_(perGroup) {
        ENetAddress address{};
        engine::net::ResolveAddress("127.0.0.1", 0, address);
        host_ = enet_host_create(&address, static_cast<size_t>(groups * perGroup), 2, 0, 0);
        if (!host_) return;
        enet_socket_get_address(host_->socket, &address_);
        thread_ = std::thread([this] { Run(); });
    }
    ~RawRelay() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (host_) enet_host_destroy(host_);
    }
    bool ok() const { return host_ != nullptr; }
    const ENetAddress& address() const { return address_; }

private:
    void Run() {
        int joined = 0;
        ENetEvent e;
        while (!stop_) {
            if (enet_host_service(host_, &e, 2) <= 0) continue;
            do {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    const int group = joined++ / perGroup_;
                    e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(group));
                    members_[static_cast<size_t>(group)].push_back(e.peer);
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    auto group = reinterpret_cast<uintptr_t>(e.peer->data);
                    ENetPacket* p = enet_packet_create(e.packet->data, e.packet->dataLength, 0);
                    for (ENetPeer* m : members_[group])
                        if (m != e.peer) enet_peer_send(m, 1, p);
                    if (p->referenceCount == 0) enet_packet_destroy(p);
                    enet_packet_destroy(e.packet);
                }
            } while (enet_host_check_events(host_, &e) > 0);
            enet_host_flush(host_);
        }
    }

    ENetHost* host_ = nullptr;
    ENetAddress address_{};
    std::vector<std::vector<ENetPeer*>> members_;
    int perGroup_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void RawEnetRelay(benchmark::State& state) {
    for (auto _ : state) {
        RawRelay relay(rooms, perRoom);
        if (!relay.ok()) return state.SkipWithError("cannot bind the raw relay");
        std::vector<std::unique_ptr<RawClient>> clients;
        std::vector<engine::net::SwarmClient*> driven;
        for (int i = 0; i < rooms * perRoom; ++i) {
            clients.push_back(std::make_unique<RawClient>(relay.address()));
            driven.push_back(clients.back().get());
        }
        const auto noRecords = [](const uint8_t*, size_t) {};
        for (int waited = 0; waited < 10000; ++waited) {
            int up = 0;
            for (auto& c : clients) {
                c->Receive(noRecords);
                up += c->Connected();
            }
            if (up == rooms * perRoom) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::vector<uint64_t> wireStart;
        for (auto& c : clients) wireStart.push_back(c->WireBytesSent());
        const auto run = engine::net::DriveSwarm(driven, seconds, kRecordRate, kRecordBytes);
        uint64_t wire = 0;
        for (size_t i = 0; i < clients.size(); ++i)
            wire += clients[i]->WireBytesSent() - wireStart[i];
        Result r;
        r.relay = run.relay;
        r.receivedPerSecond = static_cast<double>(run.received) / seconds;
        r.wireBytesPerCarPerSecond = static_cast<double>(wire) / seconds / clients.size();
        rawResults.push_back(r);
        state.SetIterationTime(r.relay.p99 / 1000);
    }
}

void RoomServerRelay(benchmark::State& state) {
    for (auto _ : state) {
        server::ServerConfig config;
        config.port = 0;
        config.maxConnections = static_cast<size_t>(rooms * perRoom + 16);
        config.maxConnectionsPerAddress = config.maxConnections;  // every bot is on this machine
        server::EmbeddedServer server(config);
        std::string error;
        if (!server.Start(&error)) return state.SkipWithError(error.c_str());
        engine::net::BotSwarmOptions o;
        o.port = server.Port();
        o.bots = rooms * perRoom;
        o.playersPerRoom = static_cast<uint8_t>(perRoom);
        o.map = "bench";
        o.seconds = seconds;
        o.streamRate = kRecordRate;
        o.pings = false;  // only the records travel, as on the raw side
        const auto swarm = engine::net::RunBotSwarm(o);
        server.Stop();
        if (!swarm.ok) return state.SkipWithError(swarm.error.c_str());
        Result r;
        r.relay = swarm.relay;
        r.receivedPerSecond = swarm.recordsReceivedPerSecond;
        r.wireBytesPerCarPerSecond = swarm.wireBytesPerCarPerSecond;
        serverResults.push_back(r);
        state.SetIterationTime(r.relay.p99 / 1000);
    }
}

void Counters(benchmark::State& state, const std::vector<Result>& results) {
    if (results.empty()) return;
    const Result* r = &results.back();
    state.counters["p50_ms"] = r->relay.p50;
    state.counters["p99_ms"] = r->relay.p99;
    state.counters["records_per_s"] = r->receivedPerSecond;
    state.counters["wire_B_per_car_s"] = r->wireBytesPerCarPerSecond;
}

void RawEnetRelayWithCounters(benchmark::State& state) {
    RawEnetRelay(state);
    Counters(state, rawResults);
}
void RoomServerRelayWithCounters(benchmark::State& state) {
    RoomServerRelay(state);
    Counters(state, serverResults);
}

// The median of one figure over the repetitions.
double Median(const std::vector<Result>& results, double Result::*figure) {
    std::vector<double> v;
    for (const Result& r : results) v.push_back(r.*figure);
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}
// Takes our own flags out of argv, leaving Google Benchmark's.
void TakeFlags(int& argc, char** argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && (a == "--rooms" || a == "--bots-per-room" || a == "--seconds")) {
            const double v = std::atof(argv[++i]);
            if (a == "--rooms") rooms = std::max(1, static_cast<int>(v));
            if (a == "--bots-per-room") perRoom = std::clamp(static_cast<int>(v), 2, 32);
            if (a == "--seconds") seconds = std::max(0.5, v);
            continue;
        }
        argv[out++] = argv[i];
    }
    argc = out;
}

}  // namespace

int main(int argc, char** argv) {
    TakeFlags(argc, argv);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    if (!engine::net::EnsureEnet()) return 1;
    // One run of each is the measurement (a run is seconds of traffic); a minimum time of 0
    // stops after it without adding an iteration count to the names.
    benchmark::RegisterBenchmark("RawEnetRelay", RawEnetRelayWithCounters)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RoomServerRelay", RoomServerRelayWithCounters)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Defaults unless given: one run of each is a measurement (a run is seconds of traffic), and
    // a minimum time of 0 stops after it without adding an iteration count to the names; three
    // repetitions, interleaved, so that a burst of load on the machine does not fall on one side.
    std::vector<char*> args(argv, argv + argc);
    static char minTime[] = "--benchmark_min_time=0";
    static char repetitions[] = "--benchmark_repetitions=3";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    auto given = [&](const char* flag) {
        return std::any_of(argv, argv + argc, [&](const char* a) {
            return std::strncmp(a, flag, std::strlen(flag)) == 0;
        });
    };
    if (!given("--benchmark_min_time")) args.insert(args.begin() + 1, minTime);
    if (!given("--benchmark_repetitions")) {
        args.insert(args.begin() + 1, repetitions);
        if (!given("--benchmark_enable_random_interleaving"))
            args.insert(args.begin() + 1, interleave);
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    std::fprintf(stderr, "%d rooms x %d clients, %zu-byte records at %d Hz, %.1f s each\n", rooms,
                 perRoom, kRecordBytes, kRecordRate, seconds);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!rawResults.empty() && !serverResults.empty()) {
        struct Figure {
            const char* name;
            double raw, room;
        };
        auto relayP = [](const std::vector<Result>& results, double Percentiles::*p) {
            std::vector<double> v;
            for (const Result& r : results) v.push_back(r.relay.*p);
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const Figure figures[] = {
            {"p50", relayP(rawResults, &Percentiles::p50),
             relayP(serverResults, &Percentiles::p50)},
            {"p99", relayP(rawResults, &Percentiles::p99),
             relayP(serverResults, &Percentiles::p99)},
            {"throughput", Median(rawResults, &Result::receivedPerSecond),
             Median(serverResults, &Result::receivedPerSecond)},
            {"bytes per car", Median(rawResults, &Result::wireBytesPerCarPerSecond),
             Median(serverResults, &Result::wireBytesPerCarPerSecond)}};
        std::fprintf(stderr, "medians of %zu runs each, room server / raw ENet relay:\n",
                     serverResults.size());
        for (const Figure& f : figures)
            std::fprintf(stderr, "  %-14s %10.3f / %10.3f = %.3f\n", f.name, f.room, f.raw,
                         f.raw > 0 ? f.room / f.raw : 0.0);
    }
    return 0;
}
