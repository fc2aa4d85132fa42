// The first city as a new user plays it, through the real executable and scripts: start on foot
// beside the car, walk up, open the driver's door, get in, drive, get out, come back.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ScriptPlay.h"

using nlohmann::json;
using scenario::TempDir;

namespace {

using scenario::Distance;
using scenario::Play;
using scenario::ScriptRun;

// Walks the player up to the driver's door of the car in front of him.
const char* kApproach = R"(wait 0.5
dump
teleport player -74 0 -37 90
hold move-y 1
wait 0.7
hold move-y 0
wait 0.5
dump
)";

const char* kEnterAndDrive = R"(interact Door FL
wait 2
dump
press FPS Canvas/Enter Car Button
wait 1
dump
hold throttle 1
wait 10
hold throttle 0
hold brake 1
wait 5
hold brake 0
dump
)";

}  // namespace

TEST(FirstCity, WalkOpenEnterDriveAndLeave) {
    TempDir data;
    // On empty streets: no traffic car or pedestrian in the way of the measured drive.
    ScriptRun run = Play(data.path(),
                         std::string("call Traffic/Traffic Controller TrafficController "
                                     "SetPopulated false\n"
                                     "call City Life/Pedestrians CivilianController SetPopulated "
                                     "false\n") +
                             kApproach + kEnterAndDrive +
                             // The door shut behind the driver: open it, then the way out shows.
                             "press Car Canvas/Door Button\nwait 1.5\npress Car Canvas/Exit Car "
                             "Button\nwait 1\ndump\n",
                         true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 6u) << run.err;
    const json& start = run.dumps[0];
    const json& near = run.dumps[1];
    const json& doorOpen = run.dumps[2];
    const json& entered = run.dumps[3];
    const json& driven = run.dumps[4];
    const json& left = run.dumps[5];

    // A fresh start: on foot, beside the player's car, with the on-foot screen.
    EXPECT_EQ(start["scene"], "City");
    EXPECT_FALSE(start["player"]["inCar"].get<bool>());
    EXPECT_TRUE(start["player"]["visible"].get<bool>());
    EXPECT_TRUE(start["screens"]["onFoot"].get<bool>());
    EXPECT_FALSE(start["screens"]["inCar"].get<bool>());
    ASSERT_TRUE(start["car"].is_object());
    EXPECT_EQ(start["car"]["id"], "hatchback") << "the first catalogue car on a fresh start";
    EXPECT_LT(Distance(start["player"]["position"], start["car"]["position"]), 6.0f);

    // Near the car: its door buttons show.
    auto buttons = near["buttons"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Door FL"), buttons.end());

    // The driver's door opened: the enter button is there.
    EXPECT_TRUE(doorOpen["car"]["doors"]["DOOR_FL"].get<bool>());
    auto controls = doorOpen["controls"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(controls.begin(), controls.end(), "FPS Canvas/Enter Car Button"),
              controls.end());

    // In the car, with the in-car screen.
    EXPECT_TRUE(entered["player"]["inCar"].get<bool>());
    EXPECT_FALSE(entered["player"]["visible"].get<bool>());
    EXPECT_TRUE(entered["screens"]["inCar"].get<bool>());
    EXPECT_FALSE(entered["screens"]["onFoot"].get<bool>());

    // Ten seconds of throttle move the car, burn fuel and add distance.
    EXPECT_GT(Distance(driven["car"]["position"], entered["car"]["position"]), 50.0f);
    EXPECT_LT(driven["car"]["fuel"].get<float>(), entered["car"]["fuel"].get<float>());
    EXPECT_GT(driven["car"]["odometer"].get<float>(),
              entered["car"]["odometer"].get<float>() + 0.05f);

    // Out again, beside the car.
    EXPECT_FALSE(left["player"]["inCar"].get<bool>());
    EXPECT_TRUE(left["player"]["visible"].get<bool>());
    EXPECT_TRUE(left["screens"]["onFoot"].get<bool>());
    EXPECT_LT(Distance(left["player"]["position"], left["car"]["position"]), 4.0f);

    // The bus events of the run: the start's on-foot state, getting in, getting out.
    std::vector<bool> inCarEvents;
    for (const json& e : run.events)
        if (e["event"] == "onPlayerInCarStateChanged")
            inCarEvents.push_back(e["args"][0].get<bool>());
    EXPECT_EQ(inCarEvents, (std::vector<bool>{false, true, false}));
}

TEST(FirstCity, ANewProcessComesBackInTheSameState) {
    TempDir data;
    ScriptRun first = Play(data.path(), std::string(kApproach) + kEnterAndDrive);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_FALSE(first.dumps.empty());
    const json& before = first.dumps.back();
    ASSERT_TRUE(before["player"]["inCar"].get<bool>());

    ScriptRun second = Play(data.path(), "wait 0.5\ndump\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_EQ(second.dumps.size(), 1u);
    const json& after = second.dumps[0];
    EXPECT_TRUE(after["player"]["inCar"].get<bool>()) << "left while driving: starts in the car";
    EXPECT_TRUE(after["screens"]["inCar"].get<bool>());
    EXPECT_FALSE(after["player"]["visible"].get<bool>());
    EXPECT_EQ(after["car"]["id"], before["car"]["id"]);
    EXPECT_NEAR(after["car"]["odometer"].get<float>(), before["car"]["odometer"].get<float>(),
                0.01f)
        << "the odometer is kept per car";
}

TEST(FirstCity, AStoredCarThatLeftTheCatalogueFallsBackToTheFirst) {
    TempDir data;
    // A save naming a car that is no longer offered.
    ScriptRun seed = Play(data.path(), "wait 0.1\n");
    ASSERT_EQ(seed.exitCode, 0);
    auto set = scenario::Run(CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "set-string",
                                              "player_car", "retired_model"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    ScriptRun run = Play(data.path(), "wait 0.5\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0]["car"]["id"], "hatchback");
}

TEST(FirstCity, BadScriptLinesStopTheRunWithTheirLineNumber) {
    TempDir data;
    struct Case {
        std::string script, message;
    };
    const std::vector<Case> cases = {
        {"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
        {"hold throttle 3\n", "line 1: an axis value is between -1 and 1"},
        {"wait 0.1\npress Nowhere/Button\n", "line 2: cannot press 'Nowhere/Button'"},
        {"wait 0.1\ninteract Door FL\n", "line 2: no interaction button of 'Door FL' is shown"},
    };
    for (const Case& c : cases) {
        ScriptRun r = Play(data.path(), c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(FirstCity, TheSameSeedAndScriptGiveTheSamePosesAfterAMinute) {
    const std::string script = std::string(kApproach) + kEnterAndDrive +
                               "hold throttle 0.6\nhold steer 0.3\nwait 45\ndump\n";
    TempDir a, b;
    ScriptRun first = Play(a.path(), script);
    ScriptRun second = Play(b.path(), script);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    ASSERT_FALSE(first.dumps.empty());
    const json& x = first.dumps.back();
    const json& y = second.dumps.back();
    EXPECT_GE(x["t"].get<double>(), 60.0);
    EXPECT_EQ(x["car"]["position"], y["car"]["position"]) << "bit for bit";
    EXPECT_EQ(x["car"]["yaw"], y["car"]["yaw"]);
    EXPECT_EQ(x["player"], y["player"]);
    EXPECT_GT(Distance(x["car"]["position"], first.dumps[3]["car"]["position"]), 20.0f)
        << "the car really drove";
}

TEST(FirstCity, KeyboardAloneWalksOpensEntersDrivesAndLeaves) {
    // The keys of the desktop front end: W walk/throttle, D steer, S brake, F press the nearest
    // interaction button, E get in / out. No traffic car in the way of the measured drive.
    TempDir data;
    ScriptRun run =
        Play(data.path(), R"(call Traffic/Traffic Controller TrafficController SetPopulated false
wait 0.5
key W down
wait 0.4
key W up
wait 0.6
key F down
key F up
wait 2
dump
key E down
key E up
wait 1
dump
key W down
wait 6
key D down
wait 2
key D up
key W up
key S down
wait 3
key S up
key E down
key E up
wait 1
dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_TRUE(run.dumps[0]["car"]["doors"]["DOOR_FL"].get<bool>())
        << "F opened the driver's door";
    EXPECT_TRUE(run.dumps[1]["player"]["inCar"].get<bool>()) << "E got in";
    const json& out = run.dumps[2];
    EXPECT_FALSE(out["player"]["inCar"].get<bool>()) << "E got out";
    EXPECT_GT(Distance(out["car"]["position"], run.dumps[1]["car"]["position"]), 40.0f)
        << "W drove";
    EXPECT_LT(Distance(out["player"]["position"], out["car"]["position"]), 4.0f);
}
