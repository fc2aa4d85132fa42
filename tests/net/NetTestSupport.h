#pragma once
// A real room server on 127.0.0.1 (free port) and real clients, pumped with bounded waits.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/NetClient.h"
#include "server/EmbeddedServer.h"

namespace nettest {

using namespace engine::net;

// Remembers what a client was told, in order.
struct Recorder : NetListener {
    std::vector<std::string> events;
    std::vector<NetPlayer> entered, left, masters;
    std::vector<std::pair<NetPlayer, Properties>> playerChanges;
    std::vector<Properties> roomChanges;
    std::vector<uint32_t> roomChangeSenders, stateChangeSenders;
    std::vector<NetObject> instantiated, destroyed;
    struct Stream {
        ViewId view;
        uint32_t sender;
        Values values;
    };
    struct Call {
        ViewId view;
        uint32_t sender;
        std::string method;
        Values args;
    };
    std::vector<Stream> streams;
    std::vector<Call> calls;
    std::vector<ErrorCode> refusals;
    std::vector<DisconnectCause> disconnects;
    std::vector<uint32_t> pongs;
    int serializeTicks = 0;

    size_t Count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }
    void OnConnectedToMaster() override { events.push_back("master"); }
    void OnConnectionFailed(DisconnectCause) override { events.push_back("failed"); }
    void OnDisconnected(DisconnectCause c) override {
        events.push_back("disconnected");
        disconnects.push_back(c);
    }
    void OnJoinedLobby() override { events.push_back("lobby"); }
    void OnJoinedRoom() override { events.push_back("joined"); }
    void OnLeftRoom() override { events.push_back("left"); }
    void OnCreateRoomFailed(ErrorCode, const std::string&) override {
        events.push_back("create failed");
    }
    void OnJoinRoomFailed(ErrorCode, const std::string&) override {
        events.push_back("join failed");
    }
    void OnJoinRandomFailed(ErrorCode, const std::string&) override {
        events.push_back("random failed");
    }
    void OnOperationRefused(MsgType, ErrorCode code, const std::string&) override {
        refusals.push_back(code);
    }
    void OnPlayerEntered(const NetPlayer& p) override { entered.push_back(p); }
    void OnPlayerLeft(const NetPlayer& p) override { left.push_back(p); }
    void OnMasterClientSwitched(const NetPlayer& p) override { masters.push_back(p); }
    void OnRoomPropertiesChanged(uint32_t by, const Properties& c) override {
        roomChangeSenders.push_back(by);
        roomChanges.push_back(c);
    }
    void OnRoomStateChanged(uint32_t by, bool open, bool) override {
        stateChangeSenders.push_back(by);
        events.push_back(open ? "opened" : "closed");
    }
    void OnPlayerPropertiesChanged(const NetPlayer& p, const Properties& c) override {
        playerChanges.push_back({p, c});
    }
    void OnInstantiated(const NetObject& o) override { instantiated.push_back(o); }
    void OnDestroyed(const NetObject& o) override { destroyed.push_back(o); }
    void OnSerialize() override { ++serializeTicks; }
    void OnStream(const ViewId& v, uint32_t s, const Values& values) override {
        streams.push_back({v, s, values});
    }
    void OnRemoteCall(const ViewId& v, uint32_t s, const std::string& m, const Values& a) override {
        calls.push_back({v, s, m, a});
    }
    void OnPong(uint32_t token) override { pongs.push_back(token); }
};

struct Peer {
    std::unique_ptr<NetClient> client;
    Recorder seen;
    bool serviced = true;  // false: a frozen (crashed) client that no longer answers
};

class NetFixture : public ::testing::Test {
protected:
    // Tests shorten the timeouts; the rest of the defaults stay as shipped.
    static server::ServerConfig TestConfig() {
        server::ServerConfig c;
        c.port = 0;
        c.peerTimeoutMs = 800;
        return c;
    }

    void StartServer(server::ServerConfig config = TestConfig()) {
        server_ = std::make_unique<server::EmbeddedServer>(config);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        ASSERT_NE(server_->Port(), 0);
        port_ = server_->Port();
    }

    Peer& AddClient(const std::string& nickname, NetClientSettings settings = {}) {
        settings.peerTimeoutMs = 2000;
        auto& p = *peers_.emplace_back(std::make_unique<Peer>());
        p.client = std::make_unique<NetClient>(settings);
        p.client->SetSendRate(1000);  // answers at once; rate logic has its own test
        p.client->SetSerializationRate(50);
        p.client->SetNickname(nickname);
        p.client->AddListener(&p.seen);
        return p;
    }

    Peer& Connected(const std::string& nickname) {
        Peer& p = AddClient(nickname);
        EXPECT_TRUE(p.client->Connect("127.0.0.1", port_));
        EXPECT_TRUE(PumpUntil([&] { return p.seen.Count("master") == 1; }))
            << nickname << " connects";
        return p;
    }

    // Services every live client until `done` holds or 5 s pass.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            for (auto& p : peers_)
                if (p->serviced) p->client->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Services for a short while, for checks that something did NOT arrive.
    void PumpFor(double seconds) {
        PumpUntil([] { return false; }, seconds);
    }

    static Properties RaceRoom(const std::string& map) {
        return {{"room_type", NetValue(int32_t{6})}, {"room_map", NetValue(map)}};
    }
    static RoomOptions RaceOptions(const std::string& map, uint8_t maxPlayers) {
        RoomOptions o;
        o.maxPlayers = maxPlayers;
        o.properties = RaceRoom(map);
        o.lobbyProperties = {"room_type", "room_map"};
        return o;
    }
    // A creates a race room; B joins it at random.
    void MeetInRoom(Peer& a, Peer& b, uint8_t maxPlayers = 4) {
        ASSERT_TRUE(a.client->CreateRoom(RaceOptions("m1", maxPlayers)));
        ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
        ASSERT_TRUE(b.client->JoinRandomRoom(RaceRoom("m1"), maxPlayers));
        ASSERT_TRUE(PumpUntil([&] { return b.client->InRoom() && a.seen.entered.size() == 1; }));
    }

    void TearDown() override {
        peers_.clear();
        if (server_) server_->Stop();
    }

    std::unique_ptr<server::EmbeddedServer> server_;
    uint16_t port_ = 0;  // of the server the clients use
    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace nettest
