// Drowning in the harbour of the shipped city, through the real executable: five seconds under
// water raise one onPlayerDrowned and show the drowned screen, surfacing resets the count, the
// player's car in the water while he is on foot changes nothing, and a drive off the open quay
// drowns the driver, where the water stops the sunken car and the air countdown keeps off the
// damage banner.
#include <gtest/gtest.h>

#include <string>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

using nlohmann::json;
using scenario::FieldOf;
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
    EXPECT_FALSE(FieldOf(inspects[0], "DrowningController", "IsPlayerDrowned").get<bool>());
    EXPECT_TRUE(FieldOf(inspects[1], "DrowningController", "IsPlayerDrowned").get<bool>());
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
    EXPECT_FALSE(FieldOf(inspects[0], "DrowningController", "IsPlayerUnderWater").get<bool>());
    EXPECT_EQ(FieldOf(inspects[0], "DrowningController", "DrowningTimer").get<float>(), 0.0f);
    EXPECT_TRUE(FieldOf(inspects[1], "DrowningController", "IsPlayerUnderWater").get<bool>());
    EXPECT_FALSE(FieldOf(inspects[1], "DrowningController", "IsPlayerDrowned").get<bool>())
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
        FieldOf(r.Lines("inspect")[0], "DrowningController", "IsPlayerUnderWater").get<bool>());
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

TEST(Drowning, ASunkenCarComesToRestAndTheAirCountdownLeavesTheDamageBannerClear) {
    TempDir data;
    // A crash into the buildings up the street (so the damage banner is up; no traffic in the
    // way), stopped, then over the open quay at full throttle and hands off on the basin floor.
    ScriptResult r = RunScript(
        data.path(),
        std::string("call Traffic/Traffic Controller TrafficController SetPopulated false\n") +
            scenario::kGetIntoTheCar +
            "hold throttle 1\nwait 4\nhold steer 1\nwait 1.5\nhold steer 0\nwait 1\n"
            "hold throttle 0\nhold handbrake 1\nwait 1.5\nhold handbrake 0\n"
            "teleport car 185 0.7 -146 180\nwait 0.5\nhold throttle 1\n"
            "wait 2.5\nhold throttle 0\nwait 1.5\ndump\nui\nwait 2\ndump\n",
        kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("scene");
    ASSERT_EQ(dumps.size(), 2u);
    const json &sunk = dumps[0], &later = dumps[1];
    ASSERT_LT(sunk["car"]["position"][1].get<float>(), -1.0f) << "the car went into the basin";
    EXPECT_LT(later["car"]["speed"].get<float>(), 2.0f) << "the water stopped it";
    EXPECT_LT(scenario::Distance(sunk["car"]["position"], later["car"]["position"]), 1.0f)
        << "no rolling along the floor";
    // Both read-outs are up at once after the plunge: neither covers the other.
    std::vector<json> uis;
    for (const json& line : r.Lines("ui"))
        if (line["ui"].is_object()) uis.push_back(line);
    ASSERT_EQ(uis.size(), 1u);
    const json& ui = uis[0];
    const json* air = scenario::UiElement(ui, "Drowning Canvas/Air");
    const json* damage = scenario::UiElement(ui, "Car Canvas/Damage");
    ASSERT_TRUE(air) << "the air countdown is shown";
    ASSERT_TRUE(damage) << "the damage banner is shown";
    {
        const json &a = (*air)["rect"], &d = (*damage)["rect"];
        const bool overlap = a[0].get<double>() < d[0].get<double>() + d[2].get<double>() &&
                             d[0].get<double>() < a[0].get<double>() + a[2].get<double>() &&
                             a[1].get<double>() < d[1].get<double>() + d[3].get<double>() &&
                             d[1].get<double>() < a[1].get<double>() + a[3].get<double>();
        EXPECT_FALSE(overlap) << a.dump() << " and " << d.dump();
    }
}
