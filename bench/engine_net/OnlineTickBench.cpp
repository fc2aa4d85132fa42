// What an online car costs: its full serialization tick (packed car and wheel records, the
// engine sound's floats) on the wire, per car and per receiver, and the room server's CPU per
// room, against a raw ENet relay copying packets of the same size to the rest of their group,
// in the same run. Clients stream at 5 ticks per second in rooms of `--per-room`.
//   bench_online_tick [--rooms 25] [--per-room 4] [--seconds 3] [benchmark flags]
// Each benchmark's time is the relay thread's CPU seconds per room per second, so
//   bench/ratios.py bench_online_tick RoomServerTick:RawEnetTick
// prints the CPU ratio; the counters give wire bytes per car per receiver per second.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/bitpack/CarRecords.h"
#include "engine/net/Codec.h"
#include "engine/net/Enet.h"
#include "engine/net/NetClient.h"
#include "engine/runtime/Log.h"
#include "server/ServerHost.h"

namespace {

using engine::net::NetValue;
using engine::net::Values;
using Clock = std::chrono::steady_clock;

// Puts the same timed load on two relays, each running on a thread of its own so that its CPU
// clock leaves out the clients, which all run on the benchmark thread. Both benchmarks first form
// their groups, then note received bytes and relay CPU, call Drive, and take the differences.
// These are scaled into Figures and handed to Report, which gives the CPU per room as the
// iteration's time. The globals rooms, perRoom and seconds are shared throughout and are written
// only in main, before a benchmark runs.
constexpr int kTickRate = 5;
int rooms = 25, perRoom = 4;
double seconds = 3;

// One tick of a moving car as the game writes it, observed components in order.
Values FullTick() {
    const auto q = *engine::FloatQuantizer::Create(-80.0f, 80.0f, 0.0025f);
    engine::CarRecord car{
        {120.5f, 0.7f, -33.25f}, engine::Quaternion::Euler({2, 37, 1}), {3.1f, 0, 11.4f}};
    engine::WheelRecord wheels;
    wheels.frontLeftY = wheels.rearLeftY = -0.31f;
    wheels.frontLeftRotation = wheels.frontRightRotation = engine::Quaternion::Euler({40, 12, 0});
    std::vector<uint8_t> carBytes, wheelBytes;
    engine::PackCarRecord(car, q, carBytes);
    engine::PackWheelRecord(wheels, q, wheelBytes);
    // Eight values: each packed record is followed by its own length, then come four floats.
    // RawEnetTick encodes this same list, so changing it alters both payloads.
    return {NetValue(carBytes),   NetValue(static_cast<int32_t>(carBytes.size())),
            NetValue(wheelBytes), NetValue(static_cast<int32_t>(wheelBytes.size())),
            NetValue(0.62f),      NetValue(1.31f),
            NetValue(0.48f),      NetValue(0.48f)};
}

// CPU time of the thread that runs `loop` until told to stop.
class RelayThread {
public:
    // loop has to return regularly, because stop_ is read only between calls; a call that blocks
    // for good would hang the destructor. Whatever it captures by reference must outlive this
    // object.
    template <typename F>
    explicit RelayThread(F loop) {
        thread_ = std::thread([this, loop] {
            // Setting ready_ after clock_ publishes the clock id, and the constructor spins until
            // then, so CpuSeconds cannot read it unset.
            pthread_getcpuclockid(pthread_self(), &clock_);
            ready_ = true;
            while (!stop_) loop();
        });
        while (!ready_) std::this_thread::yield();
    }
    ~RelayThread() {
        stop_ = true;
        thread_.join();
    }
    // Can be called from another thread, but only before the destructor joins, since the clock
    // belongs to the running thread.
    double CpuSeconds() const {
        timespec t{};
        clock_gettime(clock_, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

private:
    std::thread thread_;
    clockid_t clock_{};
    std::atomic<bool> ready_{false}, stop_{false};
};

struct Figures {
    double cpuPerRoom = 0;              // relay CPU seconds per room per second
    double bytesPerCarPerReceiver = 0;  // wire bytes a receiver takes per car per second
};

// Sends one tick per client every 1/kTickRate s for `seconds`, servicing all clients between.
template <typename Send, typename Service>
void Drive(size_t clients, Send send, Service service) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto next = Clock::now();
    while (Clock::now() < end) {
        if (Clock::now() >= next) {
            for (size_t i = 0; i < clients; ++i) send(i);
            // Steps from the planned time, not from now, so a late round does not shift the later
            // ones: rounds fall due at 0, 200, 400 ms and so on, about 15 of them in 3 s.
            next += std::chrono::milliseconds(1000 / kTickRate);
        }
        for (size_t i = 0; i < clients; ++i) service(i);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Report(benchmark::State& state, const Figures& f) {
    state.SetIterationTime(f.cpuPerRoom);
    state.counters["cpu_per_room"] = f.cpuPerRoom;
    state.counters["bytes_per_car_per_receiver_s"] = f.bytesPerCarPerReceiver;
}

void RoomServerTick(benchmark::State& state) {
    const Values tick = FullTick();
    for (auto _ : state) {
        server::ServerConfig config;
        config.port = 0;
        config.maxConnections = static_cast<size_t>(rooms * perRoom + 16);
        config.maxConnectionsPerAddress = config.maxConnections;
        config.joinsPerSecond = config.burstJoins = 1000;
        server::ServerHost host(config);
        std::string error;
        if (!host.Start(error)) return state.SkipWithError(error.c_str());
        // Declared after host and before clients, so on leaving the scope the clients go first,
        // then this thread is joined, and only then is the host destroyed.
        RelayThread relay([&] { host.Service(1); });

        const size_t n = static_cast<size_t>(rooms * perRoom);
        std::vector<std::unique_ptr<engine::net::NetClient>> clients;
        std::vector<engine::net::ViewId> views(n);
        for (size_t i = 0; i < n; ++i) {
            clients.push_back(std::make_unique<engine::net::NetClient>());
            clients.back()->SetSendRate(1000);
            clients.back()->Connect("127.0.0.1", host.Port());
        }
        // Polls every client up to 20,000 times with a 200 microsecond sleep, so it gives up after
        // 4 seconds or somewhat more. The last done() call gives the result.
        auto until = [&](auto done) {
            for (int waited = 0; waited < 20000 && !done(); ++waited) {
                for (auto& c : clients) c->Service();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            return done();
        };
        if (!until([&] {
                for (auto& c : clients)
                    if (!c->IsConnected()) return false;
                return true;
            }))
            return state.SkipWithError("clients did not connect");
        // Room r: its first client creates it, the others join it by name.
        for (int r = 0; r < rooms; ++r) {
            engine::net::RoomOptions o;
            o.name = "bench-" + std::to_string(r);
            o.maxPlayers = static_cast<uint8_t>(perRoom);
            clients[static_cast<size_t>(r * perRoom)]->CreateRoom(o);
        }
        // The creators must be in before the others join by name. A timeout is not reported here;
        // the later check on all clients ends the run if a creator is still outside.
        until([&] {
            for (int r = 0; r < rooms; ++r)
                if (!clients[static_cast<size_t>(r * perRoom)]->InRoom()) return false;
            return true;
        });
        for (size_t i = 0; i < n; ++i)
            if (i % perRoom) clients[i]->JoinRoom("bench-" + std::to_string(i / perRoom));
        if (!until([&] {
                for (auto& c : clients)
                    if (!c->InRoom()) return false;
                return true;
            }))
            return state.SkipWithError("clients did not meet");
        for (size_t i = 0; i < n; ++i) {
            auto id = clients[i]->Instantiate("cars/hatchback", {}, {});
            views[i] = {clients[i]->LocalPlayerId(), id.value_or(0), 0};
        }
        // Waits until each client lists one object per room member, so that spawn traffic falls
        // before the baseline.
        until([&] {
            for (auto& c : clients)
                if (c->Objects().size() < static_cast<size_t>(perRoom)) return false;
            return true;
        });

        std::vector<uint64_t> received(n);
        for (size_t i = 0; i < n; ++i) received[i] = clients[i]->Stats().wireBytesReceived;
        const double cpu0 = relay.CpuSeconds();
        Drive(
            n,
            [&](size_t i) {
                clients[i]->SendStream(views[i], tick);
                clients[i]->SendNow();
            },
            [&](size_t i) { clients[i]->Service(); });
        const double cpu = relay.CpuSeconds() - cpu0;
        uint64_t bytes = 0;
        for (size_t i = 0; i < n; ++i) bytes += clients[i]->Stats().wireBytesReceived - received[i];
        Figures f;
        f.cpuPerRoom = cpu / seconds / rooms;
        // Each client receives the cars of the others in its room, hence perRoom - 1, which main
        // keeps above zero. For example, 900,000 bytes over 3 s, 100 clients and 3 other cars is
        // 1,000.
        f.bytesPerCarPerReceiver = static_cast<double>(bytes) / seconds / n / (perRoom - 1);
        Report(state, f);
    }
}

void RawEnetTick(benchmark::State& state) {
    // The same bytes a stream message of the full tick takes, as one bare packet.
    const engine::net::Bytes packet =
        engine::net::Encode(engine::net::msg::Stream{{1, 1, 0}, FullTick()});
    for (auto _ : state) {
        ENetAddress address{};
        engine::net::ResolveAddress("127.0.0.1", 0, address);
        ENetHost* host = enet_host_create(&address, static_cast<size_t>(rooms * perRoom), 2, 0, 0);
        if (!host) return state.SkipWithError("cannot bind the raw relay");
        // Port 0 let the system choose, so the real port is read back here for the clients to
        // connect to.
        enet_socket_get_address(host->socket, &address);
        std::vector<std::vector<ENetPeer*>> groups(static_cast<size_t>(rooms));
        int joined = 0;
        {
            RelayThread relay([&] {
                ENetEvent e;
                if (enet_host_service(host, &e, 1) <= 0) return;
                do {
                    if (e.type == ENET_EVENT_TYPE_CONNECT) {
                        // With 4 per room, connections 0 to 3 get group 0 and 4 to 7 get group 1.
                        // The number itself is stored in the peer's data pointer, so there is
                        // nothing to free.
                        const int g = joined++ / perRoom;
                        e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(g));
                        groups[static_cast<size_t>(g)].push_back(e.peer);
                    } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                        auto g = reinterpret_cast<uintptr_t>(e.peer->data);
                        ENetPacket* p = enet_packet_create(e.packet->data, e.packet->dataLength, 0);
                        for (ENetPeer* m : groups[g])
                            if (m != e.peer) enet_peer_send(m, 1, p);
                        // Each successful send adds a reference, and ENet frees the packet after
                        // the last one. If no send took it, the count is still 0 and it has to be
                        // freed here.
                        if (p->referenceCount == 0) enet_packet_destroy(p);
                        enet_packet_destroy(e.packet);
                    }
                } while (enet_host_check_events(host, &e) > 0);
                enet_host_flush(host);
            });
            const size_t n = static_cast<size_t>(rooms * perRoom);
            std::vector<ENetHost*> clients(n);
            std::vector<ENetPeer*> peers(n);
            // Does not block. Received packets belong to the caller, so they are destroyed here;
            // the host has already counted their bytes.
            auto pump = [&](size_t i) {
                ENetEvent e;
                while (enet_host_service(clients[i], &e, 0) > 0)
                    if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            };
            for (size_t i = 0; i < n; ++i) {
                clients[i] = enet_host_create(nullptr, 1, 2, 0, 0);
                peers[i] = enet_host_connect(clients[i], &address, 2, 0);
                // One at a time, so the groups form in order.
                for (int w = 0; w < 5000 && peers[i]->state != ENET_PEER_STATE_CONNECTED; ++w) {
                    pump(i);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            std::vector<uint64_t> received(n);
            for (size_t i = 0; i < n; ++i) received[i] = clients[i]->totalReceivedData;
            const double cpu0 = relay.CpuSeconds();
            Drive(
                n,
                [&](size_t i) {
                    enet_peer_send(peers[i], 1,
                                   enet_packet_create(packet.data(), packet.size(), 0));
                    enet_host_flush(clients[i]);
                },
                pump);
            const double cpu = relay.CpuSeconds() - cpu0;
            uint64_t bytes = 0;
            for (size_t i = 0; i < n; ++i) bytes += clients[i]->totalReceivedData - received[i];
            Figures f;
            f.cpuPerRoom = cpu / seconds / rooms;
            f.bytesPerCarPerReceiver = static_cast<double>(bytes) / seconds / n / (perRoom - 1);
            Report(state, f);
            for (size_t i = 0; i < n; ++i) {
                enet_peer_disconnect_now(peers[i], 0);
                enet_host_destroy(clients[i]);
            }
        }
        // The inner scope has ended, so the relay thread is joined and nothing services the host
        // any more.
        enet_host_destroy(host);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--rooms" || a == "--per-room" || a == "--seconds") && i + 1 < argc) {
            const double v = std::atof(argv[++i]);
            if (a == "--rooms") rooms = std::max(1, static_cast<int>(v));
            // A room needs a second client, or the per-receiver figure would divide by zero. Text
            // that is not a number reads as 0 and ends up at the minimum.
            if (a == "--per-room") perRoom = std::max(2, static_cast<int>(v));
            if (a == "--seconds") seconds = std::max(0.5, v);
        } else {
            rest.push_back(argv[i]);
        }
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    if (enet_initialize() != 0) return 1;
    // One iteration is a whole setup plus a run of the set length. Without the fixed count the
    // library would repeat it to reach its minimum time, which tiny CPU figures add up to very
    // slowly.
    benchmark::RegisterBenchmark("RawEnetTick", RawEnetTick)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("RoomServerTick", RoomServerTick)->UseManualTime()->Iterations(1);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    enet_deinitialize();
    return 0;
}
