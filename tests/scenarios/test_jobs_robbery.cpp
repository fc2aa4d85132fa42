// The jewellery store robbery as a new player plays it, through the real game: start it at the
// store, smash the window (alarm, clock), smash a display case, load the jewels into the open
// trunk and drive to the drop; and a second run that fills the trunk and gives up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::FieldOf;

namespace {

std::vector<std::string> Texts(const json& ui) {
    std::vector<std::string> out;
    for (const json& e : ui["ui"]["elements"]) out.push_back(e.value("text", ""));
    return out;
}
bool Shows(const json& ui, const std::string& text) {
    auto t = Texts(ui);
    return std::find(t.begin(), t.end(), text) != t.end();
}
bool Lists(const json& find, const std::string& path) {
    for (const json& p : find["paths"])
        if (p == path) return true;
    return false;
}

// The car waits on the street in front of the store; the player starts the robbery in the gold
// circle, takes the bat, smashes the window and the first display case.
const std::string kSmashIn = R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport car 111 0.8 77 90
teleport player 108 0 84.5 0
wait 1.5
dump
press Mission Canvas/Enter Dialog/Start/Start Button
wait 0.5
inspect Jewelry Store
teleport player 105 0 88 0
wait 1
interact Take Thumb
teleport player 111 0 91.4 0
wait 0.5
press Weapon Canvas/Fire Button
wait 0.7
inspect Jewelry Store
inspect Jewelry Store/Alarm
teleport player 108.5 0 94.2 0
wait 0.5
press Weapon Canvas/Fire Button
wait 0.7
)";
const std::string kOpenTrunk = R"(teleport player 107.3 0 77 90
wait 1
interact Trunk
wait 1.5
teleport player 108.5 0 94.2 0
wait 0.5
)";
const std::string kLoadCaseOne = R"(find CameraTarget
interact Jewel 1-1
wait 0.3
find CameraTarget
interact Jewel 1-2
wait 0.3
interact Jewel 1-3
wait 0.3
)";

}  // namespace

TEST(JobsRobbery, ThreeJewelsDeliveredPay1500AndTheClosedTrunkIsSaid) {
    scenario::TempDir data;
    const std::string script = kSmashIn + "interact Jewel 1-1\nwait 0.3\nui\n" + kOpenTrunk +
                               kLoadCaseOne + R"(teleport player 111.9 0 79 180
wait 1
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
teleport car 148 0.8 -148 0
wait 3
dump
ui
press Car Canvas/Door Button
wait 1.5
press Car Canvas/Exit Car Button
wait 1
ui
inspect Jewelry Store
inspect Jewelry Store/Jewels 1/Jewel 1-1
inspect Jewelry Store/Alarm
quit
)";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto finds = r.Lines("find");
    auto uis = r.Lines("ui");
    auto dumps = r.Lines("money");
    ASSERT_EQ(inspects.size(), 6u) << r.err;
    ASSERT_EQ(finds.size(), 2u);
    ASSERT_EQ(uis.size(), 3u);
    ASSERT_EQ(dumps.size(), 2u);

    // Started; the window's break sets off the alarm and the clock.
    EXPECT_TRUE(FieldOf(inspects[0], "JewelryStoreRobbery", "Started").get<bool>());
    EXPECT_FALSE(FieldOf(inspects[0], "JewelryStoreRobbery", "IsTimerActive").get<bool>());
    EXPECT_EQ(FieldOf(inspects[1], "JewelryStoreRobbery", "CurrentStage"), "PLAYING");
    EXPECT_TRUE(FieldOf(inspects[1], "JewelryStoreRobbery", "IsTimerActive").get<bool>());
    EXPECT_TRUE(FieldOf(inspects[2], "AlarmSystem", "IsOn").get<bool>());

    // A jewel pressed with the trunk shut: the popup says so.
    EXPECT_TRUE(Shows(uis[0], "Open the trunk first.")) << uis[0].dump();
    // The drop is marked with the first jewel loaded, not before.
    EXPECT_FALSE(Lists(finds[0], "Jewelry Store/Finish Trigger"));
    EXPECT_TRUE(Lists(finds[1], "Jewelry Store/Finish Trigger"));

    // Three jewels at the drop: 3 x 500 paid, on the mission HUD and in the money.
    const int before = dumps[0]["money"].get<int>();
    EXPECT_EQ(dumps[1]["money"].get<int>(), before + 1500);
    EXPECT_TRUE(Shows(uis[1], "+1500"));
    // Back on foot, the money read-out shows the new sum.
    EXPECT_TRUE(Shows(uis[2], std::to_string(before + 1500)));
    EXPECT_TRUE(FieldOf(inspects[3], "JewelryStoreRobbery", "Success").get<bool>());
    // Every end puts the jewels back and silences the alarm.
    EXPECT_TRUE(inspects[4]["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(FieldOf(inspects[5], "AlarmSystem", "IsOn").get<bool>());
}

TEST(JobsRobbery, AFullTrunkIsSaidAndGivingUpPaysNothing) {
    scenario::TempDir data;
    const std::string script =
        kSmashIn + kOpenTrunk + kLoadCaseOne + R"(teleport player 113.5 0 94.2 0
wait 0.5
press Weapon Canvas/Fire Button
wait 1.5
interact Jewel 2-1
wait 0.3
interact Jewel 2-2
wait 0.3
ui
inspect Jewelry Store/Jewels 2/Jewel 2-2
press Mission Canvas/Mission Panel/Give Up Button
wait 1
dump
inspect Jewelry Store
inspect Jewelry Store/Jewels 1/Jewel 1-1
inspect Jewelry Store/Loot Bag
quit
)";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto dumps = r.Lines("money");
    ASSERT_EQ(inspects.size(), 7u) << r.err;
    ASSERT_EQ(dumps.size(), 2u);
    // Four slots: the fifth jewel stays where it is and the popup says the trunk is full.
    EXPECT_TRUE(Shows(r.Lines("ui").at(0), "The trunk is full."));
    EXPECT_TRUE(inspects[3]["activeInHierarchy"].get<bool>());
    // Given up: nothing paid, the jewels back in their cases, the bag gone from the trunk.
    EXPECT_EQ(dumps[1]["money"], dumps[0]["money"]);
    EXPECT_FALSE(FieldOf(inspects[4], "JewelryStoreRobbery", "Success").get<bool>());
    EXPECT_TRUE(FieldOf(inspects[4], "JewelryStoreRobbery", "Finished").get<bool>());
    EXPECT_TRUE(inspects[5]["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(inspects[6]["active"].get<bool>());
}
