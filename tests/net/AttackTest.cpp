// Hostile clients against the shipped server executable on loopback: a client that joins and
// leaves a room full of objects many times a second, and a thousand connections that never
// greet. While each runs, the server's memory stays bounded and an honest pair still meets and
// relays at the latency it had before.
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "NetTestSupport.h"
#include "ServerProcess.h"
#include "engine/net/BotSwarm.h"
#include "engine/net/Codec.h"
#include "engine/net/Enet.h"

namespace nettest {
namespace {

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Shipped limits, except: greeting is due sooner and silent peers time out sooner (to keep the
// test short), the output cap is half the shipped one (so that a few attacking sessions at the
// cap stay far below what an unchecked attack piles up), and one honest client may fill a room
// with a big object cache quickly.
const char* kConfig = R"({"port": 0, "peerTimeoutMs": 2000, "helloTimeoutMs": 1000,
    "maxQueuedBytesPerClient": 4194304, "maxObjectsPerPlayer": 512, "messagesPerSecond": 5000,
    "burstMessages": 5000, "bytesPerSecond": 16777216})";

// Keeps the latency of stamped records as they arrive.
struct LatencyProbe : NetListener {
    std::vector<double> ms;
    void OnStream(const ViewId&, uint32_t, const Values& values) override {
        if (values.empty()) return;
        const Bytes record = values[0].asBytes();
        double stamp = 0;
        if (record.size() < sizeof stamp) return;
        std::memcpy(&stamp, record.data(), sizeof stamp);
        ms.push_back(NowMs() - stamp);
    }
};

// A background thread that samples the server's resident memory and keeps the highest.
class MemoryWatch {
public:
    explicit MemoryWatch(const ServerProcess& server) : server_(server) {
        thread_ = std::thread([this] {
            while (!stop_) {
                peakKb_ = std::max(peakKb_.load(), server_.ResidentKb());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~MemoryWatch() { Stop(); }
    long Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return peakKb_;
    }

private:
    const ServerProcess& server_;
    std::atomic<bool> stop_{false};
    std::atomic<long> peakKb_{0};
    std::thread thread_;
};

ENetAddress ServerAddress(uint16_t port) {
    ENetAddress a{};
    ResolveAddress("127.0.0.1", port, a);
    return a;
}

void SendOn(ENetPeer* peer, const ClientMessage& m) {
    const Bytes bytes = Encode(m);
    enet_peer_send(peer, kControlChannel,
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

// Services `host` until an event of `type` (or `ms` pass); packets received are dropped.
bool WaitFor(ENetHost* host, ENetEventType type, double ms) {
    const double until = NowMs() + ms;
    ENetEvent e;
    while (NowMs() < until) {
        while (enet_host_service(host, &e, 1) > 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            if (e.type == type) return true;
        }
    }
    return false;
}

class Attacks : public NetFixture {
protected:
    void SetUp() override {
#ifndef CD_SERVER_BINARY
        GTEST_SKIP() << "citydrive-server is not part of this build";
#endif
        ASSERT_TRUE(EnsureEnet());
        std::string error;
        if (!process_.Start(kConfig, error)) GTEST_FAIL() << error;
        port_ = process_.Port();
    }
    void TearDown() override {
        peers_.clear();
        if (process_.Port() == 0) return;
        EXPECT_TRUE(process_.Stop()) << "the server survives and stops cleanly\n" << process_.Log();
    }

    // Two honest players meet in a room of their own; one streams stamped records to the other.
    Percentiles HonestPairRelays(const std::string& a, const std::string& b, int records) {
        Peer& sender = Connected(a);
        Peer& receiver = Connected(b);
        // A room of their own: the map is the sender's name.
        EXPECT_TRUE(sender.client->CreateRoom(RaceOptions(a, 2)));
        EXPECT_TRUE(PumpUntil([&] { return sender.client->InRoom(); })) << a << " creates";
        EXPECT_TRUE(receiver.client->JoinRandomRoom(RaceRoom(a), 2));
        EXPECT_TRUE(PumpUntil([&] { return receiver.client->InRoom(); })) << b << " meets " << a;
        if (!receiver.client->InRoom()) return {};
        LatencyProbe probe;
        receiver.client->AddListener(&probe);
        const auto car = sender.client->Instantiate("car", {}, {});
        EXPECT_TRUE(PumpUntil([&] { return receiver.seen.instantiated.size() == 1; }));
        const ViewId view{sender.client->LocalPlayerId(), car.value_or(0), 0};
        for (int i = 0; i < records; ++i) {
            Bytes record(27, 0);
            const double stamp = NowMs();
            std::memcpy(record.data(), &stamp, sizeof stamp);
            sender.client->SendStream(view, {NetValue(std::move(record))});
            PumpFor(0.01);
        }
        PumpUntil([&] { return probe.ms.size() == static_cast<size_t>(records); }, 1.0);
        receiver.client->RemoveListener(&probe);
        EXPECT_GE(probe.ms.size(), static_cast<size_t>(records) * 9 / 10)
            << a << " to " << b << ": records lost";
        return ComputePercentiles(probe.ms);
    }

    static void Report(const Percentiles& before, const Percentiles& during, long baseKb,
                       long peakKb) {
        std::printf(
            "relay p50/p90 before %.2f/%.2f ms, during %.2f/%.2f ms; server %ld kB, "
            "peak %ld kB\n",
            before.p50, before.p90, during.p50, during.p90, baseKb, peakKb);
    }
    static void ExpectNormalLatency(const Percentiles& before, const Percentiles& during) {
        EXPECT_LE(during.p50, std::max(4 * before.p50, before.p50 + 5.0))
            << "p50 " << before.p50 << " ms before the attack";
        EXPECT_LE(during.p90, std::max(4 * before.p90, before.p90 + 20.0))
            << "p90 " << before.p90 << " ms before the attack";
    }

    ServerProcess process_;
};

struct JoinFloodCase {
    const char* name;
    bool reads;  // false: never reads (or acknowledges) what the server sends
};

class JoinFlood : public Attacks, public ::testing::WithParamInterface<JoinFloodCase> {};

TEST_P(JoinFlood, MemoryStaysBoundedAndAnHonestPairStillPlays) {
    const bool reads = GetParam().reads;
    // A room whose object cache is about a megabyte: every join replays all of it.
    Peer& owner = Connected("Olga");
    RoomOptions plaza;
    plaza.name = "plaza";
    plaza.maxPlayers = 8;
    ASSERT_TRUE(owner.client->CreateRoom(plaza));
    ASSERT_TRUE(PumpUntil([&] { return owner.client->InRoom(); }));
    for (int i = 0; i < 400; ++i)
        owner.client->Instantiate("crate", {}, {}, 0, 1,
                                  {NetValue(Bytes(2000, static_cast<uint8_t>(i)))});
    ASSERT_TRUE(owner.client->Ping(1));
    ASSERT_TRUE(PumpUntil([&] { return owner.seen.pongs.size() == 1; }));

    const Percentiles before = HonestPairRelays("Ann", "Bob", 30);
    const long baseKb = process_.ResidentKb();
    ASSERT_GT(baseKb, 0);

    // Joins and leaves 50 times a second, one connection after another (each dropped without
    // a goodbye after a second), the way a scripted client would keep it up.
    std::atomic<bool> stop{false};
    std::atomic<int> sessions{0};
    std::thread attacker([&] {
        ENetHost* host = enet_host_create(nullptr, 4, kChannelCount, 0, 0);
        const ENetAddress server = ServerAddress(port_);
        while (host && !stop) {
            ENetPeer* peer = enet_host_connect(host, &server, kChannelCount, kProtocolVersion);
            if (!peer || !WaitFor(host, ENET_EVENT_TYPE_CONNECT, 1000)) break;
            SendOn(peer, msg::Hello{kProtocolVersion, "citydrive", "1.0"});
            if (!WaitFor(host, ENET_EVENT_TYPE_RECEIVE, 1000)) break;  // welcomed
            ++sessions;
            for (const double end = NowMs() + 1000; NowMs() < end && !stop;) {
                SendOn(peer, msg::JoinRoom{"plaza", {"mallory", {}}});
                SendOn(peer, msg::LeaveRoom{});
                if (reads) {
                    ENetEvent e;
                    while (enet_host_service(host, &e, 0) > 0)
                        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
                } else {
                    enet_host_flush(host);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            enet_peer_reset(peer);
        }
        if (host) enet_host_destroy(host);
    });
    MemoryWatch memory(process_);
    PumpFor(0.5);  // the attack is under way before the honest pair arrives
    const Percentiles during = HonestPairRelays("Carl", "Dana", 100);
    while (sessions < 3) PumpFor(0.1);
    stop = true;
    attacker.join();
    const long peakKb = memory.Stop();

    EXPECT_GE(sessions, 3);
    Report(before, during, baseKb, peakKb);
    ExpectNormalLatency(before, during);
    // Unchecked, the attacker's backlog grows by tens of megabytes a second; capped, by one
    // client's worth at most.
    EXPECT_LT(peakKb - baseKb, 32 * 1024) << "server grew from " << baseKb << " kB";
    const std::string log = process_.Log();
    const bool joinsRefused = log.find("limit exceeded (joining too often)") != std::string::npos;
    const bool dropped = log.find("bytes of output waiting for it") != std::string::npos;
    // One that never reads reaches the output cap before its joins reach the rate; one that
    // reads meets whichever comes first.
    EXPECT_TRUE(reads ? joinsRefused || dropped : dropped) << "the attacker is held back";
    EXPECT_TRUE(owner.client->InRoom()) << "the room's owner is untouched";
}

INSTANTIATE_TEST_SUITE_P(Attacker, JoinFlood,
                         ::testing::Values(JoinFloodCase{"ThatReads", true},
                                           JoinFloodCase{"ThatNeverReads", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Attacks, ConnectionsThatNeverGreetDoNotLockOutHonestPlayers) {
    const Percentiles before = HonestPairRelays("Ann", "Bob", 30);
    const long baseKb = process_.ResidentKb();

    // 1024 connections from another address that answer ENet but never say Hello, and come
    // back whenever they are let go.
    std::atomic<bool> stop{false}, bound{false};
    std::mutex causesMutex;
    std::map<uint32_t, int> causes;
    std::thread attacker([&] {
        ENetAddress local{};
        ResolveAddress("127.0.0.2", 0, local);
        ENetHost* host = enet_host_create(&local, 1024, kChannelCount, 0, 0);
        if (!host) return;
        bound = true;
        const ENetAddress server = ServerAddress(port_);
        for (int i = 0; i < 1024; ++i)
            enet_host_connect(host, &server, kChannelCount, kProtocolVersion);
        ENetEvent e;
        while (!stop) {
            while (enet_host_service(host, &e, 1) > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                    std::lock_guard lock(causesMutex);
                    ++causes[e.data];
                    enet_host_connect(host, &server, kChannelCount, kProtocolVersion);
                }
            }
        }
        enet_host_destroy(host);
    });
    MemoryWatch memory(process_);
    PumpFor(0.5);
    const Percentiles during = HonestPairRelays("Carl", "Dana", 100);
    PumpFor(0.6);  // past the greeting deadline of the first ones let in
    stop = true;
    attacker.join();
    const long peakKb = memory.Stop();
    ASSERT_TRUE(bound) << "cannot bind 127.0.0.2 for the attacker";

    Report(before, during, baseKb, peakKb);
    ExpectNormalLatency(before, during);
    EXPECT_LT(peakKb - baseKb, 32 * 1024) << "server grew from " << baseKb << " kB";
    std::lock_guard lock(causesMutex);
    EXPECT_GT(causes[static_cast<uint32_t>(DisconnectCause::AddressLimit)], 0)
        << "connections over the per-address limit are refused";
    EXPECT_GT(causes[static_cast<uint32_t>(DisconnectCause::HelloTimeout)], 0)
        << "connections that never greet are dropped at the deadline";
    const std::string log = process_.Log();
    EXPECT_NE(log.find("refused a connection from 127.0.0.2: 32 connections from it already"),
              std::string::npos);
    EXPECT_NE(log.find("sent no greeting within 1000 ms"), std::string::npos);
}

}  // namespace
}  // namespace nettest
