// A new player's first mission, through the real game: a fresh save, the first-start tutorial
// followed to its end, a walk to the checkpoint run's circle, its own first-time panel, the
// drive to the checkpoint, and the money on the screen going up by the reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

#ifdef CD_GAME_BINARY

using nlohmann::json;

namespace {

using scenario::UiElement;

std::string TextAt(const json& ui, const std::string& path) {
    const json* e = UiElement(ui, path);
    return e ? (*e)["text"].get<std::string>() : std::string("(not shown)");
}

}  // namespace

TEST(MissionsNewUser, FollowsTheTutorialDrivesTheCheckpointRunAndSeesTheMoneyRise) {
    scenario::TempDir dir;
    const std::string next = "press Tutorial Canvas/Overlay/Next Button\nwait 0.2\n";
    // The street beside his car is kept free of traffic, so the walk to its door and the drive
    // are the same in every run.
    std::string script =
        "call Traffic/Traffic Controller TrafficController SetPopulated false\n"
        "wait 1\nui\n" +
        next + next + next + "ui\n";
    // Turn right, towards the gold circle on the square, and walk into it.
    script +=
        "teleport player -64.5 0.2 -40 90\nhold move-y 1\nwait 2.1\nhold move-y 0\nwait 1.2\nui\n"
        "press Mission Canvas/Enter Dialog/Start/Start Button\nui\n"
        "press Mission Canvas/Run Tutorial/Go Button\nwait 0.5\nui\n";
    // To the car, and up the street to the checkpoint.
    script += std::string(scenario::kGetIntoTheCar) + "ui\n" +
              "hold throttle 1\nwait 6\nhold throttle 0\nhold brake 1\nwait 2.2\nhold brake 0\n"
              "hold handbrake 1\nwait 1.5\nui\n";
    auto run = scenario::RunScript(dir.path(), script, {"--scene", "city", "--trace"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto uis = run.Lines("ui");
    ASSERT_EQ(uis.size(), 7u);

    // The first-start tutorial greets him and is gone after its three screens.
    EXPECT_TRUE(UiElement(uis[0], "Tutorial Canvas/Overlay/Next Button"));
    EXPECT_FALSE(UiElement(uis[1], "Tutorial Canvas/Overlay/Next Button"));
    const std::string before = TextAt(uis[1], "FPS Canvas/Money/Value");
    // In the circle: the run's offer; the first press shows its panel; its button starts it.
    EXPECT_EQ(TextAt(uis[2], "Mission Canvas/Enter Dialog/Title"), "Checkpoint run");
    EXPECT_TRUE(UiElement(uis[3], "Mission Canvas/Run Tutorial/Go Button"));
    EXPECT_EQ(TextAt(uis[4], "Mission Canvas/Timer Panel/Time"), "4:59");
    EXPECT_EQ(TextAt(uis[4], "Mission Canvas/Mission Panel/Objective"),
              "Drive to the checkpoint and stop inside it");
    // In the car, the checkpoint is marked on the screen.
    EXPECT_EQ(TextAt(uis[5], "Target Markers/Target Marker/Title"), "Checkpoint");
    // Stopped at the checkpoint: done, paid, and the screen shows it.
    EXPECT_EQ(TextAt(uis[6], "Mission Canvas/Finished Popup/Final Reward"), "+1000");
    ASSERT_NE(before, "(not shown)");
    EXPECT_EQ(std::stoi(TextAt(uis[6], "Car Canvas/Money/Value")), std::stoi(before) + 1000);
    std::vector<std::string> bus;
    for (const json& e : run.Lines("event")) {
        if (e["event"] == "onMissionStart") bus.push_back("start");
        if (e["event"] == "onMissionEnd") bus.push_back("end " + e["args"][1].dump());
    }
    EXPECT_EQ(bus, (std::vector<std::string>{"start", "end true"}));
}

#endif
