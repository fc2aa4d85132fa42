// Drowning in the harbour of the shipped city, through the real executable: five seconds under
// water raise one onPlayerDrowned and show the drowned screen, surfacing resets the count, the
// player's car in the water while he is on foot changes nothing, and a drive off the open quay
// drowns the driver.
#include <gtest/gtest.h>

#include <string>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

const std::vector<std::string> kCity = {"--scene", "city", "--trace"};
// The water's volumes wake with their colliders off for a second: scripts go in after that.
// On the basin floor, well inside the water; and on the west quay beside it.
constexpr const char* kInWater = "teleport player 185 -2.8 -185\n";
constexpr const char* kOnQuay = "teleport player 157 0.15 -185\n";
constexpr const char* kWater = "Harbour Water";

int Drowned(const ScriptResult& r) {
    int n = 0;
    for (const json& e : r.Lines("event")) n += e["event"] == "onPlayerDrowned";
    return n;
}

bool Shown(const json& ui, const std::string& path) {
    for (const json& e : ui["ui"]["elements"])
        if (e["path"] == path) return true;
    return false;
}

std::string Text(const json& ui, const std::string& path) {
    for (const json& e : ui["ui"]["elements"])
        if (e["path"] == path) return e["text"].get<std::string>();
    return "";
}

json Field(const json& inspect, const std::string& type, const std::string& field) {
    for (const json& c : inspect["components"])
        if (c["type"] == type) return c["fields"][field];
    return nullptr;
}

}  // namespace

TEST(Drowning, FiveSecondsUnderWaterDrownOnceAndShowTheScreen) {
    TempDir data;
    ScriptResult r =
        RunScript(data.path(),
                  std::string("wait 1.5\n") + kInWater +
                      "wait 2.5\nui\nwait 2.3\nui\ninspect Harbour Water\nwait 0.5\nui\n"
                      "wait 3\ninspect Harbour Water\n",
                  kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 3u);
    EXPECT_TRUE(Shown(uis[0], "Drowning Canvas/Air/Seconds"));
    const float left = std::stof(Text(uis[0], "Drowning Canvas/Air/Seconds"));
    EXPECT_NEAR(left, 2.5f, 0.15f);
    EXPECT_FALSE(Shown(uis[1], "Drowning Canvas/Drowned Screen/Title"));
    EXPECT_TRUE(Shown(uis[2], "Drowning Canvas/Drowned Screen/Title"));
    EXPECT_TRUE(Shown(uis[2], "Drowning Canvas/Drowned Screen/Restart Button"));
    auto inspects = r.Lines("inspect");
    EXPECT_FALSE(Field(inspects[0], "DrowningController", "IsPlayerDrowned").get<bool>());
    EXPECT_TRUE(Field(inspects[1], "DrowningController", "IsPlayerDrowned").get<bool>());
    EXPECT_EQ(Drowned(r), 1) << "once, however long he stays";
}

TEST(Drowning, SurfacingResetsTheCount) {
    TempDir data;
    ScriptResult r = RunScript(data.path(),
                               std::string("wait 1.5\n") + kInWater + "wait 4\n" + kOnQuay +
                                   "wait 1\ninspect Harbour Water\n" + kInWater +
                                   "wait 4\ninspect Harbour Water\nwait 1.5\n",
                               kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(inspects.size(), 2u);
    EXPECT_FALSE(Field(inspects[0], "DrowningController", "IsPlayerUnderWater").get<bool>());
    EXPECT_EQ(Field(inspects[0], "DrowningController", "DrowningTimer").get<float>(), 0.0f);
    EXPECT_TRUE(Field(inspects[1], "DrowningController", "IsPlayerUnderWater").get<bool>());
    EXPECT_FALSE(Field(inspects[1], "DrowningController", "IsPlayerDrowned").get<bool>())
        << "4 s after diving again: the count started from 0";
    EXPECT_EQ(Drowned(r), 1);
}

TEST(Drowning, ThePlayersCarInTheWaterWhileHeIsOnFootChangesNothing) {
    TempDir data;
    ScriptResult r = RunScript(data.path(),
                               "wait 0.5\nteleport car 185 -1.5 -185 0\nwait 7\ndump\n"
                               "inspect Harbour Water\n",
                               kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("scene");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_FALSE(dumps[0]["player"]["inCar"].get<bool>());
    EXPECT_LT(dumps[0]["car"]["position"][1].get<float>(), -1.0f) << "the car is in the water";
    EXPECT_FALSE(
        Field(r.Lines("inspect")[0], "DrowningController", "IsPlayerUnderWater").get<bool>());
    EXPECT_EQ(Drowned(r), 0);
}

TEST(Drowning, DrivingOffTheOpenQuayDrownsTheDriver) {
    TempDir data;
    // Into the car, onto the street north of the harbour facing it, full throttle over the edge.
    ScriptResult r =
        RunScript(data.path(),
                  std::string(scenario::kGetIntoTheCar) +
                      "teleport car 185 0.7 -146 180\nwait 0.5\nhold throttle 1\n"
                      "wait 3\nhold throttle 0\ndump\nwait 6\ndump\nui\n"
                      "press Drowning Canvas/Drowned Screen/Restart Button\nwait 1\nui\n",
                  kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("scene");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(dumps[0]["player"]["inCar"].get<bool>());
    EXPECT_LT(dumps[0]["car"]["position"][1].get<float>(), -1.0f) << "the car went into the basin";
    EXPECT_LT(dumps[0]["car"]["position"][2].get<float>(), -156.0f);
    EXPECT_EQ(Drowned(r), 1);
    EXPECT_TRUE(Shown(r.Lines("ui")[0], "Drowning Canvas/Drowned Screen/Title"));
    // Restart from the drowned screen: the city loads again, dry.
    int loads = 0;
    for (const json& e : r.Lines("event")) loads += e["event"] == "sceneLoaded";
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(Shown(r.Lines("ui")[1], "Drowning Canvas/Drowned Screen/Title"));
}
