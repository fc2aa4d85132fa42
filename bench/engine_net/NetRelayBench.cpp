// Relay throughput and latency of the room server against a raw ENet relay on the same machine,
// measured in the same run: rooms of bots streaming 27-byte car records at 5 per second.
//   bench_engine_net [--rooms 100] [--bots-per-room 8] [--seconds 3]
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/BotSwarm.h"
#include "engine/net/Enet.h"
#include "engine/runtime/Log.h"
#include "server/EmbeddedServer.h"

namespace {

using engine::net::Percentiles;

double SteadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct RawResult {
    Percentiles relay;
    double receivedPerSecond = 0;
    double wireBytesPerCarPerSecond = 0;
};

// The ceiling: a bare ENet host that sends each packet on to the other members of its group.
RawResult RunRawRelay(int groups, int perGroup, double seconds) {
    ENetAddress address{};
    engine::net::ResolveAddress("127.0.0.1", 0, address);
    const int clients = groups * perGroup;
    ENetHost* server = enet_host_create(&address, clients, 2, 0, 0);
    if (!server) return {};
    ENetAddress bound{};
    enet_socket_get_address(server->socket, &bound);
    std::atomic<bool> stop{false};
    std::thread relay([&] {
        std::vector<std::vector<ENetPeer*>> members(groups);
        int joined = 0;
        ENetEvent e;
        while (!stop) {
            if (enet_host_service(server, &e, 1) <= 0) continue;
            do {
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    e.peer->data =
                        reinterpret_cast<void*>(static_cast<uintptr_t>(joined / perGroup));
                    members[joined / perGroup].push_back(e.peer);
                    ++joined;
                } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    auto g = reinterpret_cast<uintptr_t>(e.peer->data);
                    ENetPacket* p = enet_packet_create(e.packet->data, e.packet->dataLength, 0);
                    for (ENetPeer* m : members[g])
                        if (m != e.peer) enet_peer_send(m, 1, p);
                    if (p->referenceCount == 0) enet_packet_destroy(p);
                    enet_packet_destroy(e.packet);
                }
            } while (enet_host_check_events(server, &e) > 0);
            enet_host_flush(server);
        }
    });

    std::vector<ENetHost*> hosts(clients);
    std::vector<ENetPeer*> peers(clients);
    for (int i = 0; i < clients; ++i) {
        hosts[i] = enet_host_create(nullptr, 1, 2, 0, 0);
        peers[i] = enet_host_connect(hosts[i], &bound, 2, 0);
    }
    std::vector<double> samples;
    uint64_t received = 0;
    auto pump = [&](bool measuring) {
        ENetEvent e;
        for (int i = 0; i < clients; ++i)
            while (enet_host_service(hosts[i], &e, 0) > 0)
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    double stamp = 0;
                    std::memcpy(&stamp, e.packet->data, sizeof stamp);
                    if (measuring) {
                        samples.push_back(SteadyMs() - stamp);
                        ++received;
                    }
                    enet_packet_destroy(e.packet);
                }
    };
    const double connectDeadline = SteadyMs() + 10000;
    while (SteadyMs() < connectDeadline) {
        pump(false);
        int up = 0;
        for (auto* p : peers) up += p->state == ENET_PEER_STATE_CONNECTED;
        if (up == clients) break;
    }
    std::vector<uint64_t> wireStart(clients);
    for (int i = 0; i < clients; ++i) wireStart[i] = hosts[i]->totalSentData;
    std::vector<double> next(clients);
    const double start = SteadyMs();
    for (int i = 0; i < clients; ++i)
        next[i] = start + 200.0 * i / clients;  // spread like real bots
    while (SteadyMs() - start < seconds * 1000) {
        const double now = SteadyMs();
        for (int i = 0; i < clients; ++i) {
            if (now < next[i]) continue;
            next[i] += 200.0;
            uint8_t record[27] = {};
            std::memcpy(record, &now, sizeof now);
            enet_peer_send(peers[i], 1, enet_packet_create(record, sizeof record, 0));
            enet_host_flush(hosts[i]);
        }
        pump(true);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double elapsed = (SteadyMs() - start) / 1000;
    RawResult r;
    r.relay = engine::net::ComputePercentiles(samples);
    r.receivedPerSecond = static_cast<double>(received) / elapsed;
    uint64_t wire = 0;
    for (int i = 0; i < clients; ++i) wire += hosts[i]->totalSentData - wireStart[i];
    r.wireBytesPerCarPerSecond = static_cast<double>(wire) / elapsed / clients;
    for (int i = 0; i < clients; ++i) {
        enet_peer_disconnect_now(peers[i], 0);
        enet_host_destroy(hosts[i]);
    }
    stop = true;
    relay.join();
    enet_host_destroy(server);
    return r;
}

int Arg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int rooms = Arg(argc, argv, "--rooms", 100);
    const int perRoom = Arg(argc, argv, "--bots-per-room", 8);
    const double seconds = Arg(argc, argv, "--seconds", 3);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    if (!engine::net::EnsureEnet()) return 1;

    std::printf("%d rooms x %d bots, 27-byte car records at 5 Hz, %.0f s each\n", rooms, perRoom,
                seconds);
    const RawResult raw = RunRawRelay(rooms, perRoom, seconds);

    server::ServerConfig config;
    config.port = 0;
    config.maxConnections = static_cast<size_t>(rooms * perRoom + 16);
    server::EmbeddedServer server(config);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
        return 1;
    }
    engine::net::BotSwarmOptions o;
    o.port = server.Port();
    o.bots = rooms * perRoom;
    o.playersPerRoom = static_cast<uint8_t>(perRoom);
    o.map = "bench";
    o.seconds = seconds;
    o.sendRate = 10;
    const auto swarm = engine::net::RunBotSwarm(o);
    server.Stop();
    if (!swarm.ok) {
        std::fprintf(stderr, "bots failed: %s\n", swarm.error.c_str());
        return 1;
    }

    std::printf("%-22s %14s %10s %10s %16s\n", "", "records/s in", "p50 ms", "p99 ms",
                "wire B/car/s");
    std::printf("%-22s %14.0f %10.3f %10.3f %16.1f\n", "raw ENet relay", raw.receivedPerSecond,
                raw.relay.p50, raw.relay.p99, raw.wireBytesPerCarPerSecond);
    std::printf("%-22s %14.0f %10.3f %10.3f %16.1f\n", "room server",
                swarm.recordsReceivedPerSecond, swarm.relay.p50, swarm.relay.p99,
                swarm.wireBytesPerCarPerSecond);
    std::printf(
        "room server / raw: throughput %.3f, p99 latency %.2fx, bytes per car %.2fx (rooms %d)\n",
        raw.receivedPerSecond > 0 ? swarm.recordsReceivedPerSecond / raw.receivedPerSecond : 0.0,
        raw.relay.p99 > 0 ? swarm.relay.p99 / raw.relay.p99 : 0.0,
        raw.wireBytesPerCarPerSecond > 0
            ? swarm.wireBytesPerCarPerSecond / raw.wireBytesPerCarPerSecond
            : 0.0,
        swarm.rooms);
    std::printf("round trip p50 %.3f ms, p99 %.3f ms\n", swarm.roundTrip.p50, swarm.roundTrip.p99);
    return 0;
}
