// The city's missions through the real game: the cash bonus (INSTANT) with its first-time panel,
// reward and lock timer, and the checkpoint run (SIDE, timed) with its countdown, the manager
// hiding the other side mission while it runs, and a drive to its checkpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

#ifdef CD_GAME_BINARY

using nlohmann::json;

namespace {

const std::vector<std::string> kCity = {"--scene", "city"};
const char* kCash = "\"Missions/Cash Bonus\"";
const char* kRun = "\"Missions/Checkpoint Run\"";

// Into a start circle on the square; the trigger reports him a step later.
std::string StandAt(const char* x, const char* z) {
    return std::string("teleport player ") + x + " 0.2 " + z + " 0\nwait 1.5\n";
}
const std::string kAtCash = StandAt("-58", "-32.5");
const std::string kAtRun = StandAt("-56", "-39.5");
const std::string kAway = "teleport player -64.5 0.2 -40 0\nwait 0.5\n";
const char* kStart = "press Mission Canvas/Enter Dialog/Start/Start Button\n";
// Drives up the street the car is parked on need it free of traffic, so every run is the same.
const char* kNoTraffic = "call Traffic/Traffic Controller TrafficController SetPopulated false\n";

// The shown UI elements of a `ui` line by path.
std::vector<std::string> Shown(const json& ui) {
    std::vector<std::string> out;
    for (const json& e : ui["ui"]["elements"]) out.push_back(e["path"].get<std::string>());
    return out;
}
bool Has(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}
const json* Component(const json& inspect, const std::string& type) {
    for (const json& c : inspect["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}
json Field(const json& inspect, const std::string& type, const std::string& field) {
    const json* c = Component(inspect, type);
    return c ? (*c)["fields"][field] : json();
}
std::string TextOf(const json& inspect) {
    return Field(inspect, "Text", "text").get<std::string>();
}

}  // namespace

TEST(Missions, TheCashBonusShowsItsPanelFirstPaysAtOnceAndLocksForHalfAnHour) {
    scenario::TempDir dir;
    const std::string script =
        "wait 0.5\ndump\n" + kAtCash + "ui\n" + kStart + "ui\n" + "inspect " + kCash + "\n" +
        "press Mission Canvas/Cash Tutorial/Go Button\n" + "inspect " + kCash + "\ndump\n" +
        // Half a second after the finish the lock timer reads 29:59.
        "wait 0.48\ninspect \"Mission Canvas/Enter Dialog/Locked/Lock Timer\"\n" +
        "wait 1.5\nui\n" +
        // Half an hour later the start button is back.
        "clock +1800.5\n" + kAway + kAtCash + "ui\n";
    auto run = scenario::RunScript(dir.path(), script, {"--scene", "city", "--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto uis = run.Lines("ui");
    auto inspects = run.Lines("inspect");
    auto dumps = run.Lines("money");
    ASSERT_EQ(uis.size(), 4u);
    ASSERT_EQ(inspects.size(), 3u);
    ASSERT_EQ(dumps.size(), 2u);

    // In the circle: the start dialog with the offer.
    const auto offer = Shown(uis[0]);
    EXPECT_TRUE(Has(offer, "Mission Canvas/Enter Dialog/Start/Start Button"));
    EXPECT_FALSE(Has(offer, "Mission Canvas/Enter Dialog/Locked"));
    // First press: only the first-time panel; the mission waits for its button.
    EXPECT_TRUE(Has(Shown(uis[1]), "Mission Canvas/Cash Tutorial/Go Button"));
    EXPECT_FALSE(Field(inspects[0], "InstantRewardMission", "Started").get<bool>());
    EXPECT_FALSE(Field(inspects[0], "InstantRewardMission", "Finished").get<bool>());
    // The panel's button: started and finished with success in one press, 500 paid.
    EXPECT_TRUE(Field(inspects[1], "InstantRewardMission", "Finished").get<bool>());
    EXPECT_TRUE(Field(inspects[1], "InstantRewardMission", "Success").get<bool>());
    EXPECT_EQ(dumps[1]["money"].get<int>() - dumps[0]["money"].get<int>(), 500);
    EXPECT_EQ(TextOf(inspects[2]), "29:59");
    // Back in the (re-shown) circle while locked: the lock timer instead of the start button.
    const auto locked = Shown(uis[2]);
    EXPECT_TRUE(Has(locked, "Mission Canvas/Enter Dialog/Locked/Lock Timer"));
    for (const json& e : uis[2]["ui"]["elements"]) {
        if (e["path"] == "Mission Canvas/Enter Dialog/Locked/Lock Timer") {
            EXPECT_EQ(e["text"].get<std::string>().substr(0, 4), "29:5");
        }
    }
    EXPECT_FALSE(Has(locked, "Mission Canvas/Enter Dialog/Start/Start Button"));
    EXPECT_TRUE(Has(Shown(uis[3]), "Mission Canvas/Enter Dialog/Start/Start Button"));

    // The bus: start, then end with success, once each.
    std::vector<std::string> bus;
    for (const json& e : run.Lines("event")) {
        if (e["event"] == "onMissionStart") bus.push_back("start");
        if (e["event"] == "onMissionEnd") bus.push_back(std::string("end ") + e["args"][1].dump());
    }
    EXPECT_EQ(bus, (std::vector<std::string>{"start", "end true"}));

#ifdef CD_TOOL_BINARY
    // The first-time panel is remembered.
    auto stored = scenario::Run(CD_TOOL_BINARY,
                                {"--data-dir", dir.path(), "prefs", "get", "cash_bonus_tutorial"});
    EXPECT_NE(stored.out.find('1'), std::string::npos) << stored.out << stored.err;
#endif
}

TEST(Missions, TheCheckpointRunCountsDownFailsAtZeroAndHidesTheOtherMissionMeanwhile) {
    scenario::TempDir dir;
    std::string script = "wait 0.5\n" + kAtRun + kStart +
                         "press Mission Canvas/Run Tutorial/Go Button\n" +
                         "wait 0.1\ninspect \"Mission Canvas/Timer Panel/Time\"\n" +
                         "wait 0.5\ninspect \"Mission Canvas/Timer Panel/Time\"\n" +
                         "inspect \"Missions/Cross-town Run/Start Trigger\"\n" +
                         "inspect \"Missions/Cash Bonus/Start Trigger\"\n" + "set " + kRun +
                         " TimedRewardMission MissionTimer 1.5\n";
    // Every quarter second: the timer text and whether the run is still on.
    for (int i = 0; i < 14; ++i)
        script += "wait 0.25\ninspect \"Mission Canvas/Timer Panel/Time\"\ninspect " +
                  std::string(kRun) + "\n";
    script += "inspect \"Missions/Cross-town Run/Start Trigger\"\n";
    auto run = scenario::RunScript(dir.path(), script, {"--scene", "city", "--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto inspects = run.Lines("inspect");
    ASSERT_EQ(inspects.size(), 4u + 28u + 1u);
    EXPECT_EQ(TextOf(inspects[0]), "5:00");
    EXPECT_EQ(TextOf(inspects[1]), "4:59");
    // While the side mission runs the other side mission is hidden (the INSTANT cash bonus
    // stays); when it has ended, shown again.
    EXPECT_FALSE(inspects[2]["active"].get<bool>());
    EXPECT_TRUE(inspects[3]["active"].get<bool>());
    EXPECT_TRUE(inspects.back()["active"].get<bool>());

    double zeroAt = -1, endedAt = -1;
    for (int i = 0; i < 14; ++i) {
        const json& time = inspects[4 + 2 * i];
        const json& mission = inspects[5 + 2 * i];
        const bool started = Field(mission, "TimedRewardMission", "Started").get<bool>();
        const float left = Field(mission, "TimedRewardMission", "MissionTimer").get<float>();
        if (zeroAt < 0 && started && left == 0) {
            zeroAt = i * 0.25;
            EXPECT_EQ(TextOf(time), "0:00");
        }
        if (endedAt < 0 && !started) {
            endedAt = i * 0.25;
            EXPECT_FALSE(Field(mission, "TimedRewardMission", "Success").get<bool>());
        }
    }
    ASSERT_GE(zeroAt, 0);
    ASSERT_GE(endedAt, 0);
    EXPECT_NEAR(endedAt - zeroAt, 0.5, 0.26);
    std::vector<std::string> bus;
    for (const json& e : run.Lines("event"))
        if (e["event"] == "onMissionEnd") bus.push_back(e["args"][1].dump());
    EXPECT_EQ(bus, (std::vector<std::string>{"false"}));
}

TEST(Missions, AfterARestartTheRunStartsWithoutItsPanelAndADriveToTheCheckpointPays) {
    scenario::TempDir dir;
    // First game: the panel, then give up at once.
    auto first = scenario::RunScript(
        dir.path(),
        "wait 0.5\n" + kAtRun + kStart + "press Mission Canvas/Run Tutorial/Go Button\nwait 0.5\n" +
            "press Mission Canvas/Mission Panel/Give Up Button\nwait 0.5\n",
        kCity);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Second game, half an hour on: no panel, the run starts at the first press; into the car
    // and up the street to the checkpoint.
    std::string drive =
        std::string(kNoTraffic) + "wait 0.5\nclock +1801\n" + kAtRun + kStart + "ui\ninspect " +
        kRun + "\ndump\n" + scenario::kGetIntoTheCar +
        "hold throttle 1\nwait 6\nhold throttle 0\nhold brake 1\nwait 2.2\nhold brake 0\n"
        "hold handbrake 1\nwait 1.5\ndump\n"
        "inspect " +
        kRun + "\n";
    auto second = scenario::RunScript(dir.path(), drive, {"--scene", "city", "--trace"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto uis = second.Lines("ui");
    auto inspects = second.Lines("inspect");
    auto dumps = second.Lines("money");
    ASSERT_EQ(uis.size(), 1u);
    ASSERT_EQ(inspects.size(), 2u);
    ASSERT_EQ(dumps.size(), 2u);
    const auto shown = Shown(uis[0]);
    EXPECT_FALSE(Has(shown, "Mission Canvas/Run Tutorial/Go Button"));
    EXPECT_TRUE(Has(shown, "Mission Canvas/Timer Panel/Time"));
    EXPECT_TRUE(Field(inspects[0], "TimedRewardMission", "Started").get<bool>());
    // Stopped inside the checkpoint: finished with success and 1000 paid.
    EXPECT_TRUE(Field(inspects[1], "TimedRewardMission", "Finished").get<bool>())
        << dumps[1].dump();
    EXPECT_TRUE(Field(inspects[1], "TimedRewardMission", "Success").get<bool>());
    EXPECT_EQ(dumps[1]["money"].get<int>() - dumps[0]["money"].get<int>(), 1000);
}

TEST(Missions, ACarRollingThroughTheCheckpointDoesNotFinishTheRunAndOneStandingInItDoes) {
    scenario::TempDir dir;
    const std::string script =
        std::string(kNoTraffic) + "wait 0.5\n" + kAtRun + kStart +
        "press Mission Canvas/Run Tutorial/Go Button\n" + scenario::kGetIntoTheCar +
        // From 30 m before the checkpoint at full throttle: through it at some 60 km/h.
        "teleport car -69.2 0.7 40 0\nwait 0.5\nhold throttle 1\nwait 5\nhold throttle 0\ndump\n" +
        "hold handbrake 1\nwait 5\ninspect " + kRun + "\n" +
        // Stopped, and put down inside it.
        "teleport car -69.2 0.7 74 0\nwait 1.5\ninspect " + kRun + "\n";
    auto run = scenario::RunScript(dir.path(), script, {"--scene", "city", "--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto inspects = run.Lines("inspect");
    auto dumps = run.Lines("money");
    ASSERT_EQ(inspects.size(), 2u);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_GT(dumps[0]["car"]["position"][2].get<float>(), 79) << "the car went through";
    EXPECT_TRUE(Field(inspects[0], "TimedRewardMission", "Started").get<bool>());
    EXPECT_TRUE(Field(inspects[1], "TimedRewardMission", "Finished").get<bool>());
    EXPECT_TRUE(Field(inspects[1], "TimedRewardMission", "Success").get<bool>());
    int ends = 0;
    for (const json& e : run.Lines("event")) ends += e["event"] == "onMissionEnd";
    EXPECT_EQ(ends, 1) << "finished once, though the car stays inside";
}

#endif
