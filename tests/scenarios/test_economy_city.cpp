// The city's car service and gas station through the real executable: the player drives his
// car through the service door onto the lift, the service screen takes over, a change costs its
// price or opens the money shop, a damaged car is repaired for its price, and the pumps fill
// only the player's current car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"
#include "engine/audio/AudioClip.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

using scenario::UiElement;
using scenario::UiPressable;
using scenario::UiShown;
using scenario::UiText;

int ChasisColor(const json& dump) {
    return json::parse(dump["car"]["tuning"].get<std::string>())["ChasisColor"].get<int>();
}

const std::string kScreen = "Service Canvas/Service Screen/";
const std::string kColors = kScreen + "Colors Panel/";

// From the start into the car, then from street 2 through the open door into the bay (across
// the street: with its traffic switched off).
const std::string kDriveIntoTheService =
    std::string("call Traffic/Traffic Controller TrafficController SetPopulated false\n") +
    scenario::kGetIntoTheCar +
    "teleport car -72 0.7 -37 270\n"
    "wait 0.5\n"
    "hold throttle 0.6\n"
    "wait 5\n"
    "hold throttle 0\n";

#ifdef CD_TOOL_BINARY
void SetMoney(const std::string& dir, int amount) {
    auto r = scenario::Run(
        CD_TOOL_BINARY, {"--data-dir", dir, "prefs", "money", "--set", std::to_string(amount)}, 30);
    ASSERT_EQ(r.exitCode, 0) << r.err;
}
#endif

}  // namespace

TEST(EconomyCity, DrivingThroughTheServiceDoorPutsTheCarOnTheLiftUnderTheServiceScreen) {
    TempDir data;
    ScriptResult r = RunScript(data.path(), kDriveIntoTheService +
                                                "dump\nui\n"
                                                "press Service Canvas/Service Screen/Exit Button\n"
                                                "wait 1.5\n"
                                                "dump\nui\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("t");
    auto uis = r.Lines("ui");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(uis.size(), 2u);
    // On the lift, facing the door, the in-car screen put away for the service screen.
    auto pos = dumps[0]["car"]["position"];
    EXPECT_NEAR(pos[0].get<double>(), -99, 0.2) << pos;
    EXPECT_NEAR(pos[2].get<double>(), -37, 0.2) << pos;
    EXPECT_EQ(dumps[0]["car"]["doors"]["DOOR_FL"], false) << "the driver's door is closed";
    EXPECT_TRUE(UiShown(uis[0], kScreen + "Title"));
    EXPECT_FALSE(UiShown(uis[0], "Car Canvas/Door Button"));
    // Nor do the HUD's corners lie on its options; they come back when the player leaves.
    const char* corners[] = {"Map Canvas/Minimap/Mask", "Map Canvas/Map Button",
                             "Pause Canvas/Pause Button"};
    for (const char* corner : corners) {
        EXPECT_FALSE(UiShown(uis[0], corner)) << corner;
        EXPECT_TRUE(UiPressable(uis[1], corner)) << corner;
    }
    EXPECT_EQ(UiText(uis[0], kColors + "Option 1/Money/Label"), "500");
    EXPECT_TRUE(UiShown(uis[0], kColors + "Option 0/Free"));
    // An undamaged car: no repair tab, nothing to pay yet.
    EXPECT_FALSE(UiShown(uis[0], kScreen + "Repair Tab"));
    EXPECT_FALSE(UiPressable(uis[0], kColors + "Apply Button"));
    // Leaving gives the car back to the player, the door open for it to drive out.
    EXPECT_TRUE(UiShown(uis[1], "Car Canvas/Door Button"));
    // Stopped dead on the lift, yet undamaged: the lift is no crash.
    EXPECT_FALSE(UiShown(uis[1], "Car Canvas/Damage/Value"));
    EXPECT_FALSE(UiShown(uis[1], kScreen + "Title"));
    EXPECT_EQ(dumps[1]["money"], 500);
}

#ifdef CD_TOOL_BINARY
TEST(EconomyCity, AChangeCostsItsPriceAndOpensTheMoneyShopWhenShort) {
    struct Case {
        int money;
        std::string script;
        std::vector<int> moneyAfter;  // per dump
        std::vector<int> colorAfter;
        bool shopOpened;
    } cases[] = {
        // 400 for a 500 colour: the shop opens, nothing is charged, leaving shows the saved look.
        {400,
         "press " + kColors + "Option 1\nui\npress " + kColors +
             "Apply Button\nui\ndump\n"
             "press Shop Canvas/Shop Panel/Close Button\n"
             "press " +
             kScreen + "Exit Button\nwait 0.5\ndump\nui\n",
         {400, 400},
         {1, 0},
         true},
        // 1000: the colour is paid and saved; the factory colour is free and is saved too.
        {1000,
         "press " + kColors + "Option 1\nui\npress " + kColors +
             "Apply Button\nui\ndump\n"
             "press " +
             kColors + "Option 0\npress " + kColors + "Apply Button\n" + "press " + kScreen +
             "Exit Button\nwait 0.5\ndump\nui\n",
         {500, 500},
         {1, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        TempDir data;
        SetMoney(data.path(), c.money);
        ScriptResult r = RunScript(data.path(), kDriveIntoTheService + c.script);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto dumps = r.Lines("t");
        auto uis = r.Lines("ui");
        ASSERT_EQ(dumps.size(), 2u);
        ASSERT_EQ(uis.size(), 3u);
        // The preview's price on the apply button.
        EXPECT_EQ(UiText(uis[0], kColors + "Apply Button/Price/Label"), "500");
        EXPECT_TRUE(UiPressable(uis[0], kColors + "Apply Button"));
        EXPECT_EQ(UiShown(uis[1], "Shop Canvas/Shop Panel/Offer 0"), c.shopOpened);
        for (size_t i = 0; i < dumps.size(); ++i) {
            EXPECT_EQ(dumps[i]["money"], c.moneyAfter[i]) << i;
            EXPECT_EQ(ChasisColor(dumps[i]), c.colorAfter[i]) << i;
        }
        // Back in the car, the screen shows the money left.
        EXPECT_EQ(UiText(uis[2], "Car Canvas/Money/Value"), std::to_string(c.moneyAfter.back()));
    }
}

TEST(EconomyCity, ADamagedCarStartsInTheRepairCategoryAndIsRepairedForItsPrice) {
    // One crash, and three (damage beyond 3: the whole maxRepairCost).
    for (int crashes : {1, 3}) {
        SCOPED_TRACE(crashes);
        TempDir data;
        SetMoney(data.path(), 2000);
        // Into the hall's south wall at speed, then in through the door.
        std::string crash;
        for (int i = 0; i < crashes; ++i)
            crash +=
                "teleport car -99 0.7 -74 0\nwait 0.5\nhold throttle 1\nwait 4\nhold throttle "
                "0\nwait 1\n";
        ScriptResult r = RunScript(data.path(), std::string(scenario::kGetIntoTheCar) + crash +
                                                    "ui\n"
                                                    "teleport car -72 0.7 -37 270\n"
                                                    "wait 0.5\n"
                                                    "hold throttle 0.6\n"
                                                    "wait 5\n"
                                                    "hold throttle 0\n"
                                                    "ui\n"
                                                    "press " +
                                                    kScreen +
                                                    "Repair Panel/Repair Button\n"
                                                    "ui\ndump\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto uis = r.Lines("ui");
        auto dumps = r.Lines("t");
        ASSERT_EQ(uis.size(), 3u);
        ASSERT_EQ(dumps.size(), 1u);
        // The in-car read-out: "Damage N% ..." with N = damage / 10 in percent.
        const std::string damage = UiText(uis[0], "Car Canvas/Damage/Value");
        ASSERT_EQ(damage.rfind("Damage ", 0), 0u) << damage;
        const double percent = std::stod(damage.substr(7));
        ASSERT_GT(percent, 0);
        // trunc(lerp(0, 1000, clamp01(damage / 3))), damage known to half a percent of 10.
        const int price =
            std::stoi(UiText(uis[1], kScreen + "Repair Panel/Repair Button/Price/Label"));
        const double expected = std::min(1000.0, 1000 * (percent / 10) / 3);
        EXPECT_NEAR(price, expected, 1000 * 0.05 / 3 + 1) << damage;
        if (percent >= 31) {
            EXPECT_EQ(price, 1000) << damage;
        }
        if (crashes == 3) {
            EXPECT_GE(percent, 31) << "three crashes should pass damage 3";
        }
        // Tuning waits for the repair; then the tabs open and the repair tab goes.
        EXPECT_TRUE(UiShown(uis[1], kScreen + "Repair Tab"));
        EXPECT_FALSE(UiPressable(uis[1], kScreen + "Colors Tab"));
        EXPECT_TRUE(UiPressable(uis[1], kScreen + "Doors Tab"));
        EXPECT_EQ(dumps[0]["money"], 2000 - price);
        EXPECT_FALSE(UiShown(uis[2], kScreen + "Repair Tab"));
        EXPECT_TRUE(UiPressable(uis[2], kScreen + "Colors Tab"));
        EXPECT_TRUE(UiShown(uis[2], kColors + "Option 0"));
    }
}

TEST(EconomyCity, PumpsFillOnlyThePlayersCurrentCar) {
    struct Case {
        const char* name;
        std::string script;
        double fuel;  // the dump after 0.6 s at the pump
        int events;
    } cases[] = {
        // Two 0.3 s steps fill a half tank (the tank keeps the level at 1 at most).
        {"stays",
         std::string(scenario::kGetIntoTheCar) +
             "teleport car 22 0.85 33.5 90\nwait 0.1\nui\nwait 0.55\ndump\nwait 1\n",
         1.0, 1},
        // One step, then away: 0.8 and no full-tank event.
        {"leaves",
         std::string(scenario::kGetIntoTheCar) +
             "teleport car 22 0.85 33.5 90\nwait 0.1\nui\nwait 0.05\nteleport car 22 0.85 60 "
             "90\nwait 0.3\ndump\nwait 1\n",
         0.8, 0},
        // The walking player in the pump area does nothing.
        {"on foot",
         "wait 0.5\nteleport player 22 0.2 33.5 90\nwait 0.1\nui\nwait 0.55\ndump\nwait 1\n", 0.5,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        auto hash = scenario::Run(CD_TOOL_BINARY, {"prefs", "hash", "hatchback_gasoline"}, 30);
        std::string key = hash.out.substr(0, hash.out.find('\n'));
        ASSERT_EQ(scenario::Run(CD_TOOL_BINARY,
                                {"--data-dir", data.path(), "prefs", "set-float", key, "0.5"}, 30)
                      .exitCode,
                  0);
        ScriptResult r = RunScript(data.path(), c.script, {"--trace"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto uis = r.Lines("ui");
        // `dump` lines (trace events carry a time "t" too: a pedestrian may walk into a car).
        std::vector<json> dumps;
        for (const json& line : r.Lines("t"))
            if (!line.contains("event")) dumps.push_back(line);
        ASSERT_EQ(uis.size(), 1u);
        ASSERT_FALSE(dumps.empty());
        const json& last = dumps.back();
        ASSERT_TRUE(last.contains("car")) << last.dump();
        EXPECT_NEAR(last["car"]["fuel"].get<double>(), c.fuel, 0.01);
        int events = 0;
        for (const json& e : r.Lines("event")) events += e["event"] == "onRefuelCarInGasStation";
        EXPECT_EQ(events, c.events);
        // The pump's dialog shows while the car fills.
        EXPECT_EQ(UiShown(uis[0], "Gas Canvas/Payment/Video Button"),
                  std::string(c.name) != "on foot");
    }
}
#endif

#ifdef CD_TOOL_BINARY
namespace {

// The loudest 50 ms of the recorded mix (mono) within [from, to) seconds.
float PeakRms(const engine::AudioClip& clip, double from, double to) {
    const int rate = clip.frequency();
    float best = 0;
    for (double t = from; t + 0.05 <= to; t += 0.025) {
        double sum = 0;
        const int a = static_cast<int>(t * rate), b = static_cast<int>((t + 0.05) * rate);
        for (int i = a; i < b && i < clip.samples(); ++i) {
            const float s = 0.5f * (clip.Sample(i, 0) + clip.Sample(i, 1));
            sum += s * s;
        }
        best = std::max(best, static_cast<float>(std::sqrt(sum / std::max(1, b - a))));
    }
    return best;
}

}  // namespace

TEST(EconomyCity, APaymentRingsTheCoinAndAFailedOneDoesNot) {
    float loudest[2] = {0, 0};
    for (int paid : {0, 1}) {
        TempDir data;
        SetMoney(data.path(), paid ? 1000 : 400);
        const std::string wav = data.path() + "/mix.wav";
        ScriptResult r =
            RunScript(data.path(),
                      kDriveIntoTheService + "wait 2\npress " + kColors + "Option 1\ndump\npress " +
                          kColors + "Apply Button\nwait 1\ndump\n",
                      {"--audio-out", wav});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto dumps = r.Lines("t");
        ASSERT_EQ(dumps.size(), 2u);
        EXPECT_EQ(dumps[1]["money"], paid ? 500 : 400);
        std::string error;
        engine::AudioClipPtr clip = engine::AudioClip::LoadWav(wav, error);
        ASSERT_TRUE(clip) << error;
        const double pressed = dumps[0]["t"].get<double>();
        loudest[paid] = PeakRms(*clip, pressed, pressed + 0.6);
    }
    EXPECT_GT(loudest[1], loudest[0] * 1.5f) << loudest[0] << " " << loudest[1];
}
#endif

#ifdef CD_TOOL_BINARY
TEST(EconomyCity, RefuellingByVideoPlaysTheAdsManagersVideoAndFillsOnlyWhenWatched) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "ads fail" : "ads play");
        TempDir data;
        auto hash = scenario::Run(CD_TOOL_BINARY, {"prefs", "hash", "hatchback_gasoline"}, 30);
        const std::string key = hash.out.substr(0, hash.out.find('\n'));
        ASSERT_EQ(scenario::Run(CD_TOOL_BINARY,
                                {"--data-dir", data.path(), "prefs", "set-float", key, "0.3"}, 30)
                      .exitCode,
                  0);
        std::vector<std::string> args;
        if (fail) args = {"--ads", "fail"};
        // The fuel display's button on the street; then the pump dialog's button at a pump.
        ScriptResult r = RunScript(data.path(),
                                   std::string(scenario::kGetIntoTheCar) +
                                       "press Car Canvas/Fuel/Refuel Button\n"
                                       "wait 0.5\nui\nwait 6\ndump\n"
                                       "teleport car 22 0.85 33.5 90\nwait 0.2\n"
                                       "press Gas Canvas/Payment/Video Button\nwait 0.5\nui\n",
                                   args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto uis = r.Lines("ui");
        auto dumps = r.Lines("t");
        ASSERT_EQ(uis.size(), 2u);
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(UiShown(uis[0], "AdsManagerV2/Ad Screen/Skip"), !fail);
        EXPECT_NEAR(dumps[0]["car"]["fuel"].get<double>(), fail ? 0.3 : 0.5, 0.01);
        EXPECT_EQ(UiShown(uis[1], "AdsManagerV2/Ad Screen/Skip"), !fail);
    }
}
#endif
