// The kidnapping as a new player plays it, through the real game, both ways: strike a bandit
// first and drive the victim to the airport (1000), or strike the victim first and take the
// body to the dealer (500).
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::FieldOf;

namespace {

// The car on the street beside the scene; the player starts the mission and takes the bat.
const std::string kStartWithTheBat = R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport car -37 0.8 76 90
teleport player -40.5 0 82.5 0
wait 1.5
dump
press Mission Canvas/Enter Dialog/Start/Start Button
teleport player -43 0 82 0
wait 1
interact Take Thumb
)";
// Path of the objective text, read by both tests to see which side the mission took.
const char* kObjective = "Mission Canvas/Mission Panel/Objective";
// The wait after the press lets the blow land before the script looks at the mission.
const char* kSwing = "wait 0.5\npress Weapon Canvas/Fire Button\nwait 0.7\n";
// The door has to be open before the enter button is pressed, hence the waits. The handbrake stays
// held for the rest of the script, so the car stands still where it is teleported, inside the
// drop-off place.
const char* kIntoTheCar = R"(teleport player -36.1 0 78 180
wait 1
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
hold handbrake 1
)";

}  // namespace

TEST(JobsKidnapping, StrikingABanditFirstTakesTheVictimToTheAirportFor1000) {
    scenario::TempDir data;
    // The first ui line comes before the blow and the second after it. The 9 s wait gives the
    // victim time to get into the car; only then is he looked up and the car moved.
    const std::string script =
        kStartWithTheBat + "ui\nteleport player -39.9 0 84.5 90\n" + kSwing +
        "inspect Kidnapping\nui\nwait 9\nfind MissionHuman\n" + kIntoTheCar +
        "teleport car -222 0.8 222 0\nwait 3\ndump\ninspect Kidnapping\nquit\n";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto dumps = r.Lines("money");
    ASSERT_EQ(inspects.size(), 2u) << r.err;
    ASSERT_EQ(dumps.size(), 2u);
    // The first blow decides the side, and this inspect follows it directly, before any driving.
    EXPECT_EQ(FieldOf(inspects[0], "VictimMission", "stage"), "HELP_VICTIM");
    // The objective says what to do, then what the side chosen asks for.
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 2u);
    EXPECT_EQ(scenario::UiText(uis[0], kObjective),
              "Strike a bandit to rescue the victim, or strike the victim for the dealer.");
    EXPECT_EQ(scenario::UiText(uis[1], kObjective), "Drive the victim to the airport.");
    // The find ran before the player got in. A path under the car's passenger seat shows that the
    // victim is attached to it and will travel along when the car is teleported.
    const json found = r.Lines("find").at(0);
    bool seated = false;
    for (const json& p : found["paths"]) seated = seated || p == "Hatchback/Passenger Seat/Victim";
    EXPECT_TRUE(seated) << found.dump();
    EXPECT_TRUE(FieldOf(inspects[1], "VictimMission", "Success").get<bool>());
    // The first dump is part of the shared opening, before the start button, so the difference
    // covers the whole mission.
    EXPECT_EQ(dumps[1]["money"].get<int>(), dumps[0]["money"].get<int>() + 1000);
}

TEST(JobsKidnapping, StrikingTheVictimFirstTakesTheBodyToTheDealerFor500) {
    scenario::TempDir data;
    // The order matters: the trunk is opened before the player goes back to the body, since
    // loading needs it open. The second inspect comes before the drive to catch the body in the
    // trunk, the third after the arrival at the dealer.
    const std::string script =
        kStartWithTheBat + "teleport player -37 0 82.4 0\n" + kSwing +
        "inspect Kidnapping\nui\n"
        "teleport player -40.8 0 76 90\nwait 1\ninteract Trunk\nwait 1.5\n"
        "teleport player -37 0 82.4 0\nwait 1\ninteract Load Thumb\nwait 0.3\n"
        "inspect Kidnapping\n" +
        kIntoTheCar + "teleport car 222 0.8 -222 0\nwait 3\ndump\ninspect Kidnapping\nquit\n";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto dumps = r.Lines("money");
    ASSERT_EQ(inspects.size(), 3u) << r.err;
    ASSERT_EQ(dumps.size(), 2u);
    // The same opening as the other test; only the place of the swing differs, and with it the
    // stage.
    EXPECT_EQ(FieldOf(inspects[0], "VictimMission", "stage"), "HELP_MAFIA");
    EXPECT_EQ(scenario::UiText(r.Lines("ui").at(0), kObjective),
              "Load the body into your open trunk and drive it to the dealer.");
    // The field is null while nothing is loaded, so any value shows that the load went through
    // before the car leaves.
    EXPECT_FALSE(FieldOf(inspects[1], "VictimMission", "victimInTrunk").is_null())
        << "the body is in the trunk";
    EXPECT_TRUE(FieldOf(inspects[2], "VictimMission", "Success").get<bool>());
    // Half of what the airport pays, again counted from the money before the start.
    EXPECT_EQ(dumps[1]["money"].get<int>(), dumps[0]["money"].get<int>() + 500);
}
