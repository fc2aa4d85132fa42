// Every job of the city as a new player plays it from a fresh save, through the real game, once
// to its success and once to its failure: the money on the HUD before the start and after the
// end, the end popup with what was paid, and the popup gone after its OK button. The two jobs
// that cannot fail (the cash machine and the charity are over at once) show their no-pay
// outcomes instead: the machine used again while it rests, a donation the player cannot afford.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;

namespace {

// The money read-out of whichever screen is up: on foot or in the car.
std::string MoneyOnHud(const json& ui) {
    if (scenario::UiShown(ui, "FPS Canvas/Money/Value"))
        return scenario::UiText(ui, "FPS Canvas/Money/Value");
    return scenario::UiText(ui, "Car Canvas/Money/Value");
}

const std::string kQuiet =
    "wait 0.5\ncall Traffic/Traffic Controller TrafficController SetPopulated false\n";
const std::string kSwing = "wait 0.5\npress Weapon Canvas/Fire Button\nwait 0.7\n";
const std::string kStart = "press Mission Canvas/Enter Dialog/Start/Start Button\nwait 0.5\n";
const std::string kGetIn =
    "wait 1\ninteract Door FL\nwait 2\npress FPS Canvas/Enter Car Button\nwait 1\n";
const std::string kGiveUp = "press Mission Canvas/Mission Panel/Give Up Button\nwait 1\n";

// The robbery: the car in front of the store, the bat taken up, the window smashed (the clock
// starts).
const std::string kRobbery = kQuiet + R"(teleport car 111 0.8 77 90
teleport player 108 0 84.5 0
wait 1.5
ui
)" + kStart + R"(teleport player 105 0 88 0
wait 1
interact Take Thumb
teleport player 111 0 91.4 0
)" + kSwing;
// The first case smashed, the trunk opened, its three jewels loaded, driven to the drop.
const std::string kRobberyDone = R"(teleport player 108.5 0 94.2 0
)" + kSwing + R"(teleport player 107.3 0 77 90
wait 1
interact Trunk
wait 1.5
teleport player 108.5 0 94.2 0
wait 0.5
interact Jewel 1-1
wait 0.3
interact Jewel 1-2
wait 0.3
interact Jewel 1-3
wait 0.3
teleport player 111.9 0 79 180
)" + kGetIn + "teleport car 148 0.8 -148 0\nwait 3\n";

// The wheel theft: the car behind the parked one, its trunk open.
const std::string kWheels = kQuiet + R"(teleport car -180 0.8 111 0
teleport player -182 0 107.5 0
wait 1.5
ui
)" + kStart + R"(teleport player -180 0 107 0
wait 1
interact Trunk
wait 1.5
teleport player -187.2 0 112.3 90
wait 1
interact Wheel 1
wait 0.5
)";
const std::string kWheelsDone = R"(teleport player -187.2 0 109.7 90
wait 1
interact Wheel 3
wait 0.5
teleport player -182.8 0 112.3 270
wait 1
interact Wheel 2
wait 0.5
teleport player -182.8 0 109.7 270
wait 1
interact Wheel 4
wait 0.5
teleport player -182 0 111.9 90
)" + kGetIn + "teleport car -148 0.8 0 0\nwait 3\n";

// The trailer delivery: the yard's trailer hitched, the player at the wheel.
const std::string kTrailer = kQuiet + R"(teleport car -203 0.8 83 180
teleport player -199.5 0 84.5 0
wait 1.5
ui
)" + kStart + R"(teleport player -200.6 0 88 270
wait 1
interact Hitch Thumb
wait 0.5
teleport player -200.6 0 83.6 270
)" + kGetIn;

// The cash machine theft: the flatbed hitched and towed to the machine, the machine loaded
// (the clock starts).
const std::string kAtm = kQuiet + R"(teleport car -167 0.8 83 180
teleport player -163.5 0 84.5 0
wait 1.5
ui
)" + kStart + R"(teleport player -164.6 0 88 270
wait 1
interact Hitch Thumb
wait 0.5
teleport car -117 0.8 76 270
wait 1
teleport player -119 0 85 180
wait 1
interact Street Cash Machine
wait 0.5
)";

// The taxi: at the wheel in the pick-up circle, the horn sounded.
const std::string kTaxi = kQuiet + R"(teleport player -74 0 -37 90
hold move-y 1
wait 0.7
hold move-y 0
wait 0.5
)" + kGetIn + R"(teleport car 4 0.8 -111 0
wait 2
ui
key H down
wait 0.3
key H up
wait 0.5
)";

// The kidnapping: started beside the car, the bat taken up.
const std::string kKidnapping = kQuiet + R"(teleport car -37 0.8 76 90
teleport player -40.5 0 82.5 0
wait 1.5
ui
)" + kStart + R"(teleport player -43 0 82 0
wait 1
interact Take Thumb
)";

const std::string kCashMachine = kQuiet + R"(set Cash Machine Bankomat generatedRewardSpread 3
teleport player 131 0 82.6 0
wait 1.5
ui
)" + kStart;

const std::string kCharity = kQuiet + R"(teleport player 81.8 0 113 180
wait 1.5
ui
press Charity Canvas/Enter Dialog/Start/Start Button
wait 0.5
)";

struct Outcome {
    const char* name;
    std::string script;  // a `ui` line before the start; the run has ended at its last line
    bool success;
    int paid;                 // the change of the player's money
    std::string finalReward;  // on the success popup ("" for none)
    const char* canvas = "Mission Canvas";
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.name;
}

class JobsOutcomes : public ::testing::TestWithParam<Outcome> {};

TEST_P(JobsOutcomes, TheHudMoneyFollowsAndTheEndPopupSaysSoAndCloses) {
    const Outcome& o = GetParam();
    const std::string popup =
        std::string(o.canvas) + (o.success ? "/Finished Popup" : "/Failed Popup");
    scenario::TempDir data;
    auto r = scenario::RunScript(
        data.path(), o.script + "dump\nui\npress " + popup + "/OK Button\nwait 0.5\nui\nquit\n",
        {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    auto dumps = r.Lines("money");
    ASSERT_EQ(uis.size(), 3u) << r.err;
    ASSERT_EQ(dumps.size(), 1u);

    // A fresh save starts with 500 on the HUD; the end shows what was paid, as the money holds.
    EXPECT_EQ(MoneyOnHud(uis[0]), "500");
    EXPECT_EQ(dumps[0]["money"].get<int>(), 500 + o.paid);
    EXPECT_EQ(MoneyOnHud(uis[1]), std::to_string(500 + o.paid));

    EXPECT_EQ(scenario::UiShown(uis[1], std::string(o.canvas) + "/Finished Popup"), o.success)
        << uis[1].dump();
    EXPECT_EQ(scenario::UiShown(uis[1], std::string(o.canvas) + "/Failed Popup"), !o.success);
    if (o.success) {
        EXPECT_EQ(scenario::UiText(uis[1], popup + "/Final Reward"),
                  o.finalReward.empty() ? "<not shown>" : o.finalReward);
    }
    // Its OK button closes it; the money stays.
    EXPECT_FALSE(scenario::UiShown(uis[2], popup));
    EXPECT_EQ(MoneyOnHud(uis[2]), std::to_string(500 + o.paid));
}

INSTANTIATE_TEST_SUITE_P(
    EveryJob, JobsOutcomes,
    ::testing::Values(
        Outcome{"RobberyThreeJewelsDelivered", kRobbery + kRobberyDone, true, 1500, "+1500"},
        Outcome{"RobberyTimeRunsOut", kRobbery + "wait 241\n", false, 0, ""},
        Outcome{"WheelsAllFourDelivered", kWheels + kWheelsDone, true, 1200, "+1200"},
        Outcome{"WheelsTimeRunsOut", kWheels + "wait 241\n", false, 0, ""},
        Outcome{"TrailerDelivered", kTrailer + "teleport car 0 0.8 148 180\nwait 3\n", true, 1000,
                "+1000"},
        // Its five minutes run from the start, 6 s before the player is at the wheel; the
        // popup is read before it closes itself.
        Outcome{"TrailerTimeRunsOut", kTrailer + "wait 295\n", false, 0, ""},
        Outcome{"CashMachineTowedAway",
                kAtm + "teleport player -116 0 78.5 180\n" + kGetIn +
                    "teleport car -222 0.8 3 180\nwait 3\n",
                true, 4000, "+4000"},
        Outcome{"CashMachineTimeRunsOut", kAtm + "wait 301\n", false, 0, ""},
        // The ride pays a full tank, not money.
        Outcome{"TaxiPassengerDroppedOff",
                kTaxi + "wait 9\nhold handbrake 1\nteleport car -152 0.8 185 0\nwait 3\n", true, 0,
                "Full tank"},
        Outcome{"TaxiGivenUp", kTaxi + kGiveUp, false, 0, ""},
        Outcome{"KidnappingVictimFlownOut",
                kKidnapping + "teleport player -39.9 0 84.5 90\n" + kSwing +
                    "wait 9\nteleport player -36.1 0 78 180\n" + kGetIn +
                    "hold handbrake 1\nteleport car -222 0.8 222 0\nwait 3\n",
                true, 1000, "+1000"},
        // Given up before picking a side: nobody to pay.
        Outcome{"KidnappingGivenUp", kKidnapping + kGiveUp, false, 0, ""},
        Outcome{"CashMachineUsed", kCashMachine, true, 103, "+103"},
        Outcome{"CharityDonationGiven", kCharity, true, -100, "-100", "Charity Canvas"}),
    [](const ::testing::TestParamInfo<Outcome>& row) { return std::string(row.param.name); });

}  // namespace

// A driver need not reach for the OK button: the result popup closes itself after a while.
TEST(JobsOutcomesPopup, LeftAloneTheResultPopupClosesItself) {
    scenario::TempDir data;
    auto r = scenario::RunScript(data.path(), kCashMachine + "wait 5\nui\nwait 1.5\nui\nquit\n",
                                 {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 3u) << r.err;
    EXPECT_TRUE(scenario::UiShown(uis[1], "Mission Canvas/Finished Popup"));
    EXPECT_FALSE(scenario::UiShown(uis[2], "Mission Canvas/Finished Popup"));
}

// The cash machine once used rests for half an hour: back at it, the lock time shows and there
// is no start button to press (so nothing more is paid).
TEST(JobsNoPay, TheCashMachineUsedAgainWhileItRestsPaysNothing) {
    scenario::TempDir data;
    auto r = scenario::RunScript(data.path(),
                                 kCashMachine + R"(press Mission Canvas/Finished Popup/OK Button
teleport player 131 0 75 0
wait 1
teleport player 131 0 82.6 0
wait 1.5
dump
ui
quit
)",
                                 {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 2u) << r.err;
    EXPECT_EQ(r.Lines("money").at(0)["money"], 603);
    EXPECT_EQ(MoneyOnHud(uis[1]), "603");
    EXPECT_TRUE(scenario::UiShown(uis[1], "Mission Canvas/Enter Dialog/Locked/Lock Timer"));
    EXPECT_FALSE(scenario::UiShown(uis[1], "Mission Canvas/Enter Dialog/Start/Start Button"));
    EXPECT_FALSE(scenario::UiShown(uis[1], "Mission Canvas/Finished Popup"));
}

#ifdef CD_TOOL_BINARY

// A player with less than the donation: the money shop opens, nothing is taken, no popup.
TEST(JobsNoPay, ADonationThePlayerCannotAffordOpensTheShopAndTakesNothing) {
    scenario::TempDir data;
    ASSERT_EQ(
        scenario::Run(CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "money", "--set", "99"})
            .exitCode,
        0);
    auto r = scenario::RunScript(data.path(), kCharity + "dump\nui\nquit\n", {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 2u) << r.err;
    EXPECT_EQ(MoneyOnHud(uis[0]), "99");
    EXPECT_EQ(scenario::UiText(uis[0], "Charity Canvas/Enter Dialog/Reward"), "Donation: 100");
    EXPECT_EQ(r.Lines("money").at(0)["money"], 99);
    EXPECT_EQ(MoneyOnHud(uis[1]), "99");
    EXPECT_TRUE(scenario::UiShown(uis[1], "Shop Canvas/Shop Panel")) << uis[1].dump();
    EXPECT_FALSE(scenario::UiShown(uis[1], "Charity Canvas/Finished Popup"));
}

#endif
