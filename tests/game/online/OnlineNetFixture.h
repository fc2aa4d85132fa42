/*
 * Lets one test run several online clients in a single process and look at what each of them
 * heard. StartServer comes first, because Join copies the port it obtained into the settings of
 * every client it creates itself. Join only begins connecting; the rest happens while TickUntil
 * ticks the world, where CONNECTED makes a mission enter its room and later events are appended to
 * its public vectors. Tests wait on those vectors or on InRoom and then compare them.
 */
#pragma once
// Matchmakers in real clients against a real room server on 127.0.0.1, driven by ticking the
// World (which services every client) until a condition holds or a deadline passes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/online/MatchmakerBehaviour.h"
#include "game/online/OnlineService.h"
#include "server/EmbeddedServer.h"

namespace onlinetest {

using namespace game;
using engine::net::NetPlayer;
using engine::net::NetValue;
using engine::net::Properties;

// Connects, and on CONNECTED joins its room as the online missions do; records what it hears.
class TestMission : public MatchmakerBehaviour {
public:
    RoomType roomType = RoomType::GENERIC;
    std::string map = "race_1";
    uint8_t maxPlayers = 4;
    std::vector<MatchmakerEventType> events;
    std::vector<NetPlayer> connected, disconnected, masters;
    std::vector<std::string> calls;
    std::vector<bool> roomOpen;
    std::vector<std::pair<uint32_t, Properties>> roomChanges;  // (by, changes)
    Properties ownPropertiesAtJoin;  // the client's entry for this player at ROOM_JOINED

    void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& arg) override {
        events.push_back(e);
        // The room type, map and player limit are read at this moment, so a test that wants other
        // values must set them before the connection is up.
        if (e == MatchmakerEventType::CONNECTED) JoinRace(roomType, map, maxPlayers);
        // This is a copy taken at the moment of joining, so property changes that arrive later do
        // not alter it.
        if (e == MatchmakerEventType::ROOM_JOINED)
            ownPropertiesAtJoin = Service().client().LocalPlayer()->properties;
        if (e == MatchmakerEventType::PLAYER_CONNECTED)
            connected.push_back(std::get<NetPlayer>(arg));
        if (e == MatchmakerEventType::PLAYER_DISCONNECTED)
            disconnected.push_back(std::get<NetPlayer>(arg));
    }
    void OnMasterClientSwitched(const NetPlayer& p) override { masters.push_back(p); }
    void OnRemoteCall(const engine::net::ViewId&, const NetPlayer&, const std::string& method,
                      const engine::net::Values&) override {
        calls.push_back(method);
    }
    void OnRoomStateChanged(const NetPlayer&, bool open, bool) override {
        roomOpen.push_back(open);
    }
    void OnRoomPropertiesChanged(const NetPlayer& by, const Properties& changes) override {
        roomChanges.emplace_back(by.id, changes);
    }
    size_t Count(MatchmakerEventType e) const {
        return std::count(events.begin(), events.end(), e);
    }
};

class OnlineNet : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    // The order matters: resetting the world removes the missions, then the last references held
    // here to their services are dropped, and only then is the server stopped. A test that never
    // started one has a null server_.
    void TearDown() override {
        engine::World::Reset();
        services_.clear();
        if (server_) server_->Stop();
    }

    void StartServer(server::ServerConfig config = {}) {
        config.bindAddress = "127.0.0.1";
        // Port 0 lets the system choose a free port, so parallel runs do not collide; the real
        // number is read back after the start. Other values in the caller's config are kept.
        config.port = 0;
        server_ = std::make_unique<server::EmbeddedServer>(config);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        port_ = server_->Port();
    }

    // A client with one matchmaker mission in the scene, connecting at once.
    TestMission& Join(const std::string& nickname, const std::string& map = "race_1",
                      uint8_t maxPlayers = 4, std::shared_ptr<OnlineService> service = nullptr) {
        // Each client gets its own service unless the test passes one in; that one must already be
        // set up for the right port.
        if (!service) {
            OnlineSettings settings;
            settings.port = port_;
            service = OnlineService::Create(settings);
        }
        services_.push_back(service);
        auto* go = engine::GameObject::Create("mission_" + nickname);
        // The mission stays inactive until its service, map and limit are set, so it is not
        // enabled with the defaults.
        go->SetActive(false);
        auto* m = go->AddComponent<TestMission>();
        m->UseService(service);
        m->map = map;
        m->maxPlayers = maxPlayers;
        go->SetActive(true);
        m->CurrentPlayer().SetNickname(nickname);
        m->CurrentPlayer().Save();
        // Success here means only that connecting has begun; entering the room has to be awaited
        // with TickUntil. The returned mission belongs to the world and is gone after its reset.
        EXPECT_TRUE(m->Connect("1.0"));
        return *m;
    }

    static bool InRoom(const TestMission& m) { return m.Service().client().InRoom(); }
    static uint32_t Id(const TestMission& m) { return m.Service().client().LocalPlayerId(); }
    // How `viewer`'s room list shows player `id`, as the server confirmed it (also for itself).
    static NetPlayerHolder Seen(const TestMission& viewer, uint32_t id) {
        // Only the id is filled in; the name and properties are left blank, since the holder is to
        // find them through the viewer's service.
        return NetPlayerHolder::With(viewer.ServicePtr(), NetPlayer{id, "", {}, false});
    }

    // The limit is in real time, not game time. With a 1 ms sleep per pass, 5 s allow at most
    // about 5000 ticks, or some 100 s of game time, so game timers can run out well before the
    // deadline.
    bool TickUntil(const std::function<bool()>& done, double seconds = 5.0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            engine::World::Get().Tick(0.02f);
            if (done()) return true;
            // The pause gives the server and the sockets real time to work between two ticks.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last check, for a condition that became true just as the time ran out.
        return done();
    }

    std::unique_ptr<server::EmbeddedServer> server_;
    uint16_t port_ = 0;
    std::vector<std::shared_ptr<OnlineService>> services_;
};

}  // namespace onlinetest
