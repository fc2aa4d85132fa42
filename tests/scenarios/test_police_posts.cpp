// The police posts of the shipped city, played through the real game: speeding through the
// north post's check zone stops the car once with the arrest event and the stop dialog; paying
// from the starting money releases it for the rest of the pass; without enough money the pay
// button opens the money shop instead; striking the officer costs 500; and the speed panel leaves
// the car screen's buttons free at the usual window sizes.
#include <gtest/gtest.h>

#include "LifeScript.h"
#include "ScriptPlay.h"

using nlohmann::json;
using scenario::Events;
using scenario::FieldOf;
using scenario::RunCity;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

const char* kPost = "\"Police Posts/Police Post North\"";

// In the car on the street x = 0, 190 m south of the north post, then full throttle through it
// (on an empty street: traffic and pedestrians are switched off for the run).
std::string SpeedThroughThePost() {
    return "call \"Traffic/Traffic Controller\" TrafficController SetPopulated false\n"
           "call \"City Life/Pedestrians\" CivilianController SetPopulated false\n" +
           std::string(scenario::kGetIntoTheCar) +
           "teleport car 3 0.7 -80 0\nwait 1\nhold throttle 1\nwait 16\nhold throttle 0\n"
           "wait 2\ndump\ninspect " +
           kPost + "\nui\n";
}

bool Shown(const json& ui, const std::string& path) {
    for (const auto& e : ui["ui"]["elements"])
        if (e["path"] == path) return true;
    return false;
}

}  // namespace

TEST(PolicePosts, SpeedingIsStoppedOncePayingReleasesTheCarForThePass) {
    TempDir data;
    ScriptResult r = RunCity(data.path(),
                             SpeedThroughThePost() +
                                 "press Police Canvas/Stop Dialog/Pay Button\nwait 1\n"
                                 "inspect " +
                                 kPost +
                                 "\nui\n"
                                 // On through the rest of the zone at full throttle.
                                 "hold throttle 1\nwait 3\nhold throttle 0\ndump\n",
                             {"--trace"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto arrests = Events(r, "onPlayerArrested");
    ASSERT_EQ(arrests.size(), 1u) << "stopped once, not again after paying";
    EXPECT_EQ(arrests[0]["args"][0], "speed_limit_reached");
    auto inspects = r.Lines("inspect");
    auto uis = r.Lines("ui");
    auto dumps = scenario::Dumps(r);
    ASSERT_EQ(inspects.size(), 2u);
    ASSERT_EQ(uis.size(), 2u);
    ASSERT_GE(dumps.size(), 2u);
    EXPECT_TRUE(FieldOf(inspects[0], "PolicePost", "IsCarStopped").get<bool>());
    EXPECT_TRUE(Shown(uis[0], "Police Canvas/Stop Dialog/Pay Button"));
    EXPECT_LT(dumps[0]["car"]["speed"].get<float>(), 5.0f) << "brought to a halt";
    EXPECT_LT(dumps[0]["car"]["position"][2].get<float>(), 150.0f) << "within the approach zone";

    EXPECT_FALSE(FieldOf(inspects[1], "PolicePost", "IsCarStopped").get<bool>());
    EXPECT_TRUE(FieldOf(inspects[1], "PolicePost", "IsCriminalCaptired").get<bool>());
    EXPECT_FALSE(Shown(uis[1], "Police Canvas/Stop Dialog"));
    EXPECT_GT(dumps.back()["car"]["position"][2].get<float>(),
              dumps[0]["car"]["position"][2].get<float>() + 10)
        << "released, it drives on";
    EXPECT_EQ(dumps.back()["money"], 400) << "500 at the start, 100 paid";
}

TEST(PolicePosts, TooLittleMoneyKeepsTheCarAndHittingTheOfficerCostsFiveHundred) {
    TempDir data;
    // 50 left: the fine of 100 cannot be paid.
    ScriptResult r =
        RunCity(data.path(),
                "wait 0.5\ncall Player Money PlayerMoney AddMoney -450\n" + SpeedThroughThePost() +
                    "press Police Canvas/Stop Dialog/Pay Button\nwait 1\n"
                    "inspect " +
                    kPost + "\ndump\nui\n" +
                    "call \"Police Posts/Police Post South/Officer Spawn/Policeman\" "
                    "Policeman Hit\nwait 0.5\nui\n",
                {"--trace"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(inspects.size(), 2u);
    EXPECT_TRUE(FieldOf(inspects[1], "PolicePost", "IsCarStopped").get<bool>())
        << "not paid: still held";
    auto dumps = scenario::Dumps(r);
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps.back()["money"], 50) << "nothing taken";
    auto arrests = Events(r, "onPlayerArrested");
    ASSERT_EQ(arrests.size(), 2u);
    EXPECT_EQ(arrests[1]["args"][0], "hit_police");
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 3u);  // stopped, after the failed payment, after the hit
    EXPECT_FALSE(Shown(uis[0], "Shop Canvas/Shop Panel"));
    EXPECT_TRUE(Shown(uis[1], "Shop Canvas/Shop Panel"))
        << "the failed payment opens the money shop";
    EXPECT_TRUE(Shown(uis[1], "Police Canvas/Stop Dialog")) << "and the dialog stays";
    // The shop's video offers are drawn over the dialog, not hidden under it.
    int lastDialog = -1, firstOffer = -1, at = 0;
    for (const auto& e : uis[1]["ui"]["elements"]) {
        const std::string path = e["path"];
        if (path.rfind("Police Canvas/Stop Dialog", 0) == 0) lastDialog = at;
        if (path.rfind("Shop Canvas/Shop Panel/Offer", 0) == 0 && firstOffer < 0) firstOffer = at;
        ++at;
    }
    EXPECT_GT(firstOffer, lastDialog) << uis[1].dump();
    bool fiveHundred = false;
    for (const auto& e : uis.back()["ui"]["elements"])
        if (e["path"] == "Police Canvas/Stop Dialog/Price") fiveHundred = e["text"] == "500";
    EXPECT_TRUE(fiveHundred) << uis.back().dump();
}

TEST(PolicePosts, TheSpeedPanelLeavesTheCarScreensButtonsFreeAtEverySize) {
    for (const char* size : {"800x600", "1280x720", "1920x1080"}) {
        SCOPED_TRACE(size);
        TempDir data;
        // At a standstill in the south post's approach zone: the panel shows, nobody is stopped.
        ScriptResult r =
            RunCity(data.path(),
                    "call \"Traffic/Traffic Controller\" TrafficController SetPopulated false\n" +
                        std::string(scenario::kGetIntoTheCar) +
                        "teleport car 10 0.7 -148 90\nwait 1.5\nui\n",
                    {"--size", size});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto uis = r.Lines("ui");
        ASSERT_EQ(uis.size(), 1u);
        const json* panel = scenario::UiElement(uis[0], "Police Canvas/Speed Panel");
        ASSERT_NE(panel, nullptr) << "in the approach zone";
        ASSERT_TRUE(Shown(uis[0], "Car Canvas/Left Indicator"));
        const json& p = (*panel)["rect"];
        for (const auto& e : uis[0]["ui"]["elements"]) {
            if (!e.value("pressable", false)) continue;
            const json& q = e["rect"];
            const bool overlap = p[0].get<double>() < q[0].get<double>() + q[2].get<double>() &&
                                 q[0].get<double>() < p[0].get<double>() + p[2].get<double>() &&
                                 p[1].get<double>() < q[1].get<double>() + q[3].get<double>() &&
                                 q[1].get<double>() < p[1].get<double>() + p[3].get<double>();
            EXPECT_FALSE(overlap) << "the panel covers " << e["path"];
        }
    }
}
