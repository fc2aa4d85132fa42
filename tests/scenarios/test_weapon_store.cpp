// The bat and the jewellery store's glass, through the real game: take the bat up from the
// pavement, swing at the shop window (button and key), watch the glass break into fragments
// that settle and go, and reset it.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;

namespace {

const json& Fields(const json& inspect, const std::string& type) {
    for (const json& c : inspect["components"])
        if (c["type"] == type) return c["fields"];
    static const json none = json::object();
    return none;
}
bool Broken(const json& inspect) {
    return Fields(inspect, "Brokable")["IsBroken"].get<bool>();
}
bool HasElement(const json& ui, const std::string& path) {
    for (const json& e : ui["ui"]["elements"])
        if (e["path"] == path) return true;
    return false;
}

// The glass breaks only during the robbery: start it in the gold circle in front of the store.
// The bat lies by the door; the window is 1.5 m ahead of the player once he steps up to it.
const char* kSwingAtTheWindow = R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport player 108 0 84.5 0
wait 1.5
press Mission Canvas/Enter Dialog/Start/Start Button
teleport player 105 0 88 0
wait 1
ui
interact Take Thumb
wait 0.2
ui
teleport player 111 0 91.4 0
wait 0.5
press Weapon Canvas/Fire Button
wait 0.4
inspect Store Window
wait 0.2
inspect Store Window
inspect Jewelry Store/Store Window/Fragments/Piece 1-2
call Store Window Brokable Reset
press Weapon Canvas/Fire Button
wait 0.6
inspect Store Window
key Space down
key Space up
wait 0.6
inspect Store Window
wait 4
inspect Jewelry Store/Store Window/Fragments/Piece 1-2
wait 14
inspect Jewelry Store/Store Window/Fragments/Piece 1-2
call Store Window Brokable Reset
inspect Jewelry Store/Store Window/Fragments/Piece 1-2
inspect Jewelry Store/Store Window/Glass
quit
)";

}  // namespace

TEST(WeaponStore, OneSwingASecondBreaksTheGlassHalfwayAndTheFragmentsSettleAndGo) {
    scenario::TempDir data;
    auto result = scenario::RunScript(data.path(), kSwingAtTheWindow, {"--scene", "city"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto uis = result.Lines("ui");
    auto inspects = result.Lines("inspect");
    ASSERT_EQ(uis.size(), 2u);
    ASSERT_EQ(inspects.size(), 9u) << result.err;

    EXPECT_FALSE(HasElement(uis[0], "Weapon Canvas/Fire Button")) << "empty-handed: no fire button";
    EXPECT_TRUE(HasElement(uis[1], "Weapon Canvas/Fire Button"));

    // The hit test runs half a second into the swing.
    EXPECT_FALSE(Broken(inspects[0]));
    EXPECT_TRUE(Broken(inspects[1]));
    const json& flying = inspects[2];
    EXPECT_TRUE(flying["active"].get<bool>());
    EXPECT_FALSE(Fields(flying, "BrokenFragment")["rig"].is_null()) << "a flying piece has a body";

    // Pressed again 0.6 s into the first swing: no second swing starts.
    EXPECT_FALSE(Broken(inspects[3]));
    // The swing key, once the second is over: the glass breaks again.
    EXPECT_TRUE(Broken(inspects[4]));

    // Four seconds on the piece lies on the pavement without its body; 18 s on it is gone.
    const json& resting = inspects[5];
    EXPECT_TRUE(resting["active"].get<bool>());
    EXPECT_TRUE(Fields(resting, "BrokenFragment")["rig"].is_null());
    EXPECT_LT(resting["position"][1].get<float>(), 0.5f);
    EXPECT_FALSE(inspects[6]["active"].get<bool>());

    // Reset: the pane is whole, the piece back in its place, hidden and without a body.
    const json& reset = inspects[7];
    EXPECT_FALSE(reset["active"].get<bool>());
    EXPECT_EQ(reset["position"], Fields(reset, "BrokenFragment")["originPos"]);
    EXPECT_TRUE(inspects[8]["active"].get<bool>());
}

TEST(WeaponStore, TheStoreAlarmSoundsAndBlinksOnlyWhileOn) {
    scenario::TempDir data;
    auto result = scenario::RunScript(data.path(), R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
inspect Jewelry Store/Alarm/Siren
call Jewelry Store/Alarm AlarmSystem SetOn true
wait 0.1
inspect Jewelry Store/Alarm
inspect Jewelry Store/Alarm/Siren
wait 0.2
inspect Jewelry Store/Alarm
call Jewelry Store/Alarm AlarmSystem SetOn false
wait 0.5
inspect Jewelry Store/Alarm/Siren
quit
)",
                                      {"--scene", "city"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto inspects = result.Lines("inspect");
    ASSERT_EQ(inspects.size(), 5u);
    auto sirenOn = [](const json& inspect) {
        for (const json& c : inspect["components"])
            if (c["type"] == "AudioSource") return c["enabled"].get<bool>();
        return false;
    };
    EXPECT_FALSE(sirenOn(inspects[0]));
    EXPECT_TRUE(sirenOn(inspects[2]));
    // A blink phase lasts 0.2 s: 0.2 s later the lamp is in the other phase.
    EXPECT_NE(Fields(inspects[1], "AlarmSystem")["emit"],
              Fields(inspects[3], "AlarmSystem")["emit"]);
    EXPECT_FALSE(sirenOn(inspects[4]));
}
