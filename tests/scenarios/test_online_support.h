#pragma once
// Online scenarios: the shipped room server and several headless games on loopback, each
// playing a script and echoing its online progress ("online: ... @<wall ms>") on standard
// output, which the test reads as it comes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "LiveProcess.h"
#include "ProcessRunner.h"
#include "engine/net/NetClient.h"
#include "net/ServerProcess.h"

namespace onlinescenario {

using engine::net::NetValue;

// Generous: a loaded 2-core machine starts several games at once.
constexpr double kStart = 90;
constexpr double kWait = 40;

class Game {
public:
    Game(uint16_t port, const std::string& mission, const std::string& nickname,
         const std::string& script, const std::string& scene = "city") {
#ifdef CD_TOOL_BINARY
        scenario::Run(CD_TOOL_BINARY, {"--data-dir", data_.path(), "prefs", "set-string",
                                       "player_nickname", nickname});
#endif
        const std::string path = data_.path() + "/script.txt";
        std::ofstream(path) << script;
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         data_.path(),
                                         "--scene",
                                         scene,
                                         "--server",
                                         "127.0.0.1:" + std::to_string(port),
                                         "--script",
                                         path};
        if (!mission.empty()) {
            args.push_back("--online");
            args.push_back(mission);
        }
        process_ = std::make_unique<scenario::LiveProcess>(CD_GAME_BINARY, args);
    }

    // The first line (seen before or arriving within `seconds`) containing every piece.
    std::optional<std::string> Line(const std::vector<std::string>& pieces,
                                    double seconds = kWait) {
        auto match = [&](const std::string& line) {
            for (const auto& p : pieces)
                if (line.find(p) == std::string::npos) return false;
            return true;
        };
        for (const auto& line : process_->lines())
            if (match(line)) return line;
        return process_->WaitForLine(match, seconds);
    }
    bool Has(const std::vector<std::string>& pieces) {
        for (const auto& line : process_->lines()) {
            bool all = true;
            for (const auto& p : pieces) all = all && line.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    // Lines with `piece`, in order.
    std::vector<std::string> Lines(const std::string& piece) const {
        std::vector<std::string> out;
        for (const auto& line : process_->lines())
            if (line.find(piece) != std::string::npos) out.push_back(line);
        return out;
    }
    // Reads what the game has printed so far (its output is read only while waited on).
    void Drain(double seconds = 0.3) {
        process_->WaitForLine([](const std::string&) { return false; }, seconds);
    }
    void Kill() {
        process_->Signal(9);
    }
    // Asks the game to stop as a player closing it would (the save is written); false when it
    // is still running after `seconds`.
    bool Stop(double seconds = 20) {
        process_->Signal(15);
        return process_->Wait(seconds) == 0;
    }
    // Where this game keeps its save and analytics.
    const std::string& DataDir() const {
        return data_.path();
    }
    scenario::LiveProcess& process() {
        return *process_;
    }
    std::string Output() const {
        std::string all;
        for (const auto& l : process_->lines()) all += l + "\n";
        return all + process_->err().substr(0, 4000);
    }

private:
    scenario::TempDir data_;
    std::unique_ptr<scenario::LiveProcess> process_;
};

// The wall-clock stamp an echoed line ends with (" @<ms>"), or -1.
inline long long Stamp(const std::string& line) {
    const size_t at = line.rfind(" @");
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + 2);
}

// The stored value of a save key as the tool prints it; nullopt when the key is absent.
inline std::optional<std::string> SavedValue(const std::string& dataDir, const std::string& key) {
#ifdef CD_TOOL_BINARY
    const auto r = scenario::Run(CD_TOOL_BINARY, {"--data-dir", dataDir, "prefs", "get", key});
    if (r.exitCode != 0) return std::nullopt;
    std::string text = r.out;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
#else
    (void)dataDir;
    (void)key;
    return std::nullopt;
#endif
}

// The analytics lines a game wrote: "event {params}" each.
inline std::vector<std::string> AnalyticsEvents(const std::string& dataDir) {
    std::vector<std::string> out;
    std::ifstream in(dataDir + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        out.push_back(j.value("event", "") +
                      (j.contains("params") ? " " + j["params"].dump() : ""));
    }
    return out;
}

// A bare client of the room, as a cheating game would be.
struct RawClient {
    engine::net::NetClient client{[] {
        engine::net::NetClientSettings s;
        s.appVersion = CD_GAME_VERSION;
        return s;
    }()};
    struct Listener : engine::net::NetListener {
        std::vector<engine::net::ErrorCode> refusals;
        std::vector<std::string> calls;
        int entered = 0;
        void OnPlayerEntered(const engine::net::NetPlayer&) override { ++entered; }
        void OnRemoteCall(const engine::net::ViewId&, uint32_t, const std::string& method,
                          const engine::net::Values&) override {
            calls.push_back(method);
        }
        void OnOperationRefused(engine::net::MsgType, engine::net::ErrorCode code,
                                const std::string&) override {
            refusals.push_back(code);
        }
    } listener;
    RawClient() { client.AddListener(&listener); }
    ~RawClient() { client.RemoveListener(&listener); }
    bool Until(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            client.Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    static engine::net::Properties Room(int roomType, const std::string& map) {
        return {{"room_type", NetValue(int32_t{roomType})}, {"room_map", NetValue(map)}};
    }
    bool Connect(uint16_t port) {
        return client.Connect("127.0.0.1", port) && Until([&] { return client.IsConnected(); });
    }
    bool JoinRoom(uint16_t port, int roomType, const std::string& map, uint8_t players) {
        return Connect(port) && client.JoinRandomRoom(Room(roomType, map), players, {"", 3}) &&
               Until([&] { return client.InRoom(); });
    }
    bool CreateRoom(uint16_t port, int roomType, const std::string& map, uint8_t players) {
        engine::net::RoomOptions o;
        o.maxPlayers = players;
        o.properties = Room(roomType, map);
        o.lobbyProperties = {"room_type", "room_map"};
        return Connect(port) && client.CreateRoom(o, {"", 3}) &&
               Until([&] { return client.InRoom(); });
    }
};

// A component's field as `inspect` wrote it.
using scenario::FieldOf;
inline nlohmann::json Field(const nlohmann::json& inspected, const std::string& type,
                            const std::string& field) {
    return FieldOf(inspected, type, field);
}

inline std::unique_ptr<nettest::ServerProcess> StartServer(const std::string& extra = "") {
    auto server = std::make_unique<nettest::ServerProcess>();
    std::string error;
    const std::string config = "{\"port\": 0" + (extra.empty() ? "" : ", " + extra) + "}";
    EXPECT_TRUE(server->Start(config, error)) << error;
    return server;
}

}  // namespace onlinescenario
