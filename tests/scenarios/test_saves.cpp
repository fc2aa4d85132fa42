// The save through the real game and tool: a killed drive keeps all but its last second, a
// parked copy of the player's model leaves the player's values alone, one game per data
// directory, and Ctrl-C or SIGTERM end a run at once with the save committed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "LiveProcess.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

using nlohmann::json;
using scenario::LiveProcess;
using scenario::TempDir;

namespace {

constexpr float kUseSpeed = 0.0001f;  // the templates' fuel use per second of running engine

std::string WriteScript(const std::string& dir, const std::string& text) {
    std::string path = dir + "/script.txt";
    std::ofstream(path) << text;
    return path;
}

// Walks to the player's car, gets in and holds full throttle.
const std::string kGetInAndDrive = std::string(scenario::kGetIntoTheCar) + "hold throttle 1\n";

// Then a state line every second of game time, for far longer than any test waits.
std::string DriveAndReport(int seconds) {
    std::string s = kGetInAndDrive;
    for (int i = 0; i < seconds; ++i) s += "wait 1\ndump\n";
    return s;
}

bool IsDump(const std::string& line) {
    return !line.empty() && line[0] == '{';
}

std::vector<json> Dumps(const std::vector<std::string>& lines) {
    std::vector<json> out;
    for (const auto& l : lines)
        if (IsDump(l)) {
            json j = json::parse(l, nullptr, false);
            if (!j.is_discarded()) out.push_back(j);
        }
    return out;
}

scenario::RunResult Tool(const std::string& dataDir, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dataDir});
    return scenario::Run(CD_TOOL_BINARY, args, 30);
}

// A stored float by the name its key is hashed from; NaN when absent.
float StoredFloat(const std::string& dataDir, const std::string& name) {
    auto hash = scenario::Run(CD_TOOL_BINARY, {"prefs", "hash", name}, 10);
    std::string key = hash.out.substr(0, hash.out.find('\n'));
    auto r = Tool(dataDir, {"prefs", "get", key});
    if (r.exitCode != 0) return std::numeric_limits<float>::quiet_NaN();
    return std::stof(r.out);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

TEST(Saves, AKilledDriveKeepsItsDistanceAndFuelToWithinTheLastSecond) {
    TempDir data;
    LiveProcess game(CD_GAME_BINARY, {"--headless", "--data-dir", data.path(), "--scene", "city",
                                      "--script", WriteScript(data.path(), DriveAndReport(600))});
    int seen = 0;
    ASSERT_TRUE(
        game.WaitForLine([&](const std::string& l) { return IsDump(l) && ++seen == 8; }, 90))
        << game.err();
    game.Signal(SIGKILL);
    ASSERT_EQ(game.Wait(30), 128 + SIGKILL) << "killed mid-drive, not finished";

    // The last two states the game reported before it died.
    std::vector<json> dumps = Dumps(game.lines());
    ASSERT_GE(dumps.size(), 8u);
    const json& last = dumps.back()["car"];
    const json& previous = dumps[dumps.size() - 2]["car"];
    ASSERT_EQ(last["id"], "hatchback");
    ASSERT_GT(last["odometer"].get<float>(), previous["odometer"].get<float>()) << "driving";

    const float fuel = StoredFloat(data.path(), "hatchback_gasoline");
    const float km = StoredFloat(data.path(), "hatchback_passed_distance");
    // Died less than a second after the last report, and saved less than a second before.
    EXPECT_LE(fuel, previous["fuel"].get<float>() + 1e-6f);
    EXPECT_GE(fuel, last["fuel"].get<float>() - kUseSpeed * 1.05f);
    EXPECT_GE(km, previous["odometer"].get<float>() - 1e-5f);
    const float kmPerSecond = last["speed"].get<float>() / 3600.0f;
    EXPECT_LE(km, last["odometer"].get<float>() + kmPerSecond * 1.5f + 1e-4f);
}

TEST(Saves, AParkedHatchbackDrivenAndLeftKeepsThePlayersHatchbackValues) {
    TempDir data;
    // The player's own hatchback has a history.
    for (auto [name, value] :
         {std::pair{"hatchback_gasoline", "0.5"}, std::pair{"hatchback_passed_distance", "12.5"}}) {
        auto hash = scenario::Run(CD_TOOL_BINARY, {"prefs", "hash", name}, 10);
        std::string key = hash.out.substr(0, hash.out.find('\n'));
        ASSERT_EQ(Tool(data.path(), {"prefs", "set-float", key, value}).exitCode, 0);
    }
    const char* script = R"(wait 0.5
teleport player -148 0 -121 90
hold move-y 1
wait 0.7
hold move-y 0
wait 0.5
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
dump
hold throttle 1
wait 8
hold throttle 0
hold brake 1
wait 4
hold brake 0
dump
press Car Canvas/Door Button
wait 1.5
press Car Canvas/Exit Car Button
wait 2
dump
)";
    auto run =
        scenario::Run(CD_GAME_BINARY, {"--headless", "--data-dir", data.path(), "--scene", "city",
                                       "--script", WriteScript(data.path(), script)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<json> dumps = Dumps(run.OutLines());
    ASSERT_EQ(dumps.size(), 3u) << run.err;
    ASSERT_TRUE(dumps[0]["player"]["inCar"].get<bool>()) << "in the parked hatchback";
    EXPECT_EQ(dumps[0]["car"]["name"], "Parked Hatchback 1");
    EXPECT_GT(dumps[1]["car"]["odometer"].get<float>(), 0.05f) << "it was driven";
    EXPECT_FALSE(dumps[2]["player"]["inCar"].get<bool>());

    EXPECT_FLOAT_EQ(StoredFloat(data.path(), "hatchback_gasoline"), 0.5f);
    EXPECT_FLOAT_EQ(StoredFloat(data.path(), "hatchback_passed_distance"), 12.5f);
    auto car = Tool(data.path(), {"prefs", "get", "player_car"});
    EXPECT_EQ(car.out, "hatchback\n");
}

TEST(Saves, OneGamePerDataDirectory) {
    TempDir data;
    LiveProcess first(CD_GAME_BINARY,
                      {"--headless", "--data-dir", data.path(), "--seconds", "100000"});
    ASSERT_TRUE(
        first.WaitForLine([](const std::string& l) { return l.rfind("scene loaded", 0) == 0; }, 90))
        << first.err();

    auto second = scenario::Run(CD_GAME_BINARY,
                                {"--headless", "--data-dir", data.path(), "--seconds", "1"}, 60);
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(
        second.err.find("the data directory " + data.path() +
                        " is in use by another game (process " + std::to_string(first.pid()) + ")"),
        std::string::npos)
        << second.err;

    // The tool reads a save in use, and refuses to change it (the game would write its own
    // values over the change).
    EXPECT_EQ(Tool(data.path(), {"prefs", "list"}).exitCode, 0);
    auto write = Tool(data.path(), {"prefs", "set-int", "player_in_car", "1"});
    EXPECT_EQ(write.exitCode, 2);
    EXPECT_NE(write.err.find("is in use by another game"), std::string::npos) << write.err;

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(10), 0) << first.err();
    // With the game gone, the tool writes and a new game starts.
    EXPECT_EQ(Tool(data.path(), {"prefs", "set-int", "some_key", "7"}).exitCode, 0);
    auto after = scenario::Run(CD_GAME_BINARY,
                               {"--headless", "--data-dir", data.path(), "--seconds", "0.5"}, 60);
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(Tool(data.path(), {"prefs", "get", "some_key"}).out, "7\n");
}

TEST(Saves, CtrlCAndSigtermEndAScriptedRunWithinASecondWithTheSaveCommitted) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
        TempDir data;
        LiveProcess game(CD_GAME_BINARY,
                         {"--headless", "--data-dir", data.path(), "--scene", "city", "--script",
                          WriteScript(data.path(), DriveAndReport(600))});
        int seen = 0;
        ASSERT_TRUE(
            game.WaitForLine([&](const std::string& l) { return IsDump(l) && ++seen == 4; }, 90))
            << game.err();
        auto sent = std::chrono::steady_clock::now();
        game.Signal(sig);
        EXPECT_EQ(game.Wait(10), 0) << game.err();
        EXPECT_LT(Seconds(sent), 1.0);
        EXPECT_NE(game.err().find("stopping"), std::string::npos) << game.err();

        // Everything the game knew at its last report reached the file.
        std::vector<json> dumps = Dumps(game.lines());
        ASSERT_FALSE(dumps.empty());
        const json& last = dumps.back()["car"];
        EXPECT_LE(StoredFloat(data.path(), "hatchback_gasoline"),
                  last["fuel"].get<float>() + 1e-6f);
        EXPECT_GE(StoredFloat(data.path(), "hatchback_passed_distance"),
                  last["odometer"].get<float>() - 1e-6f);
        EXPECT_EQ(Tool(data.path(), {"prefs", "get", "player_in_car"}).out, "1\n");
    }
}

TEST(Saves, SigtermEndsAWindowRunWithinAFewFrames) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    TempDir data;
    LiveProcess run("/usr/bin/env", {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24",
                                     CD_GAME_BINARY, "--data-dir", data.path(), "--scene", "city"});
    ASSERT_TRUE(
        run.WaitForLine([](const std::string& l) { return l.rfind("scene loaded", 0) == 0; }, 90))
        << run.err();
    // The game under xvfb-run names itself in its data directory's lock.
    std::ifstream lock(data.path() + "/citydrive.lock");
    pid_t game = 0;
    ASSERT_TRUE(lock >> game) << "no process id in the lock file";
    // Let it finish starting and draw frames: the stop is seen at the next frame.
    usleep(1500 * 1000);
    auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(game, SIGTERM), 0);
    // Gone (or only waiting for xvfb-run to collect it) within a few frames and its shut-down.
    auto running = [game] {
        std::ifstream stat("/proc/" + std::to_string(game) + "/stat");
        std::string pid, name, state;
        return stat >> pid >> name >> state && state != "Z";
    };
    while (running() && Seconds(sent) < 10) usleep(2000);
    // A few frames even on a loaded machine (software drawing): the game never waits out a
    // timeout or the rest of a script before it stops.
    EXPECT_LT(Seconds(sent), 2.0);
    EXPECT_EQ(run.Wait(20), 0) << run.err();
    EXPECT_NE(run.err().find("stopping"), std::string::npos) << run.err();
    EXPECT_EQ(Tool(data.path(), {"prefs", "get", "player_in_car"}).out, "0\n");
}

TEST(Saves, AReadOnlyDataDirectoryIsNeitherMovedNorLostAndTheGameSaysWhy) {
    TempDir data;
    auto first = Tool(data.path(), {"prefs", "set-int", "player_in_car", "0"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(Tool(data.path(), {"prefs", "money", "--set", "777"}).exitCode, 0);
    const std::string script = WriteScript(data.path(), "wait 0.5\nui\ndump\n");
    chmod(script.c_str(), 0644);
    // Permissions do not hold back root: then the game runs as an unprivileged user.
    std::string program = CD_GAME_BINARY;
    std::vector<std::string> args;
    if (geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv";
        program = "/usr/bin/setpriv";
        args = {"--reuid=65534", "--regid=65534", "--clear-groups", CD_GAME_BINARY};
        chmod(data.path().c_str(), 0755);
        chmod((data.path() + "/prefs.db").c_str(), 0644);
    } else {
        chmod(data.path().c_str(), 0555);
    }
    for (const char* a : {"--headless", "--data-dir", data.path().c_str(), "--scene", "city",
                          "--script", script.c_str()})
        args.push_back(a);
    std::vector<std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        before.push_back(e.path().filename().string());
    auto run = scenario::Run(program, args, 60);
    chmod(data.path().c_str(), 0755);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("citydrive: save: permission denied: " + data.path()), std::string::npos)
        << run.err;
    // On screen too, over the city.
    bool shown = false;
    for (const std::string& line : run.OutLines()) {
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("ui")) continue;
        for (const json& e : j["ui"]["elements"])
            if (e["path"] == "Save Problem/Band/Message")
                shown = e["text"].get<std::string>().find("permission denied: " + data.path()) !=
                            std::string::npos &&
                        e["alpha"].get<float>() > 0.9f;
    }
    EXPECT_TRUE(shown) << run.out;
    // The save was read: the money in it is the player's.
    std::vector<json> dumps = Dumps(run.OutLines());
    ASSERT_FALSE(dumps.empty()) << run.err;
    EXPECT_EQ(dumps.back()["money"], 777);
    std::vector<std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        after.push_back(e.path().filename().string());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing moved aside or added";
    EXPECT_EQ(Tool(data.path(), {"prefs", "get", "player_in_car"}).out, "0\n");
}
