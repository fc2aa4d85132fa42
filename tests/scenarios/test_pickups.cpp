// World pickups in the shipped city, through the real executable: the placed money on the
// square (mask, 500, the stored flag, one bus event, gone after a restart) and the street
// spawner (never more items than points, a freed point is filled again).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

const std::vector<std::string> kCity = {"--scene", "city", "--trace"};
constexpr const char* kCash = "Placed Pickups/Cash Pickup 1";

int Count(const ScriptResult& r, const std::string& event) {
    int n = 0;
    for (const json& e : r.Lines("event")) n += e["event"] == event;
    return n;
}

bool Active(const json& inspect) {
    return inspect["activeInHierarchy"].get<bool>();
}

// How many of the found paths lie under `prefix`.
int Under(const json& find, const std::string& prefix) {
    int n = 0;
    for (const json& p : find["paths"]) n += p.get<std::string>().rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

TEST(Pickups, PlacedMoneyIsCollectedOnceByThePlayerOnlyAndStaysCollected) {
    TempDir data;
    // The pickup wakes with its collider off for a second; then a mask without the player, the
    // player walking in (nothing), out, the mask back, in again (collected).
    const std::string script =
        std::string("wait 1.5\ndump\n") + "set \"" + kCash +
        "\" MoneyPickup mask 512\n"
        "teleport player -55 0.15 -25\nwait 0.5\ninspect " +
        kCash +
        "\ndump\n"
        "teleport player -55 0.15 -12\nwait 0.5\n"
        "set \"" +
        kCash +
        "\" MoneyPickup mask 768\n"
        "teleport player -55 0.15 -25\nwait 0.5\ninspect " +
        kCash +
        "\ndump\n"
        "teleport player -55 0.15 -12\nwait 0.3\nteleport player -55 0.15 -25\n"
        "wait 0.5\ndump\n";
    ScriptResult r = RunScript(data.path(), script, kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("scene");
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(dumps.size(), 4u);
    ASSERT_EQ(inspects.size(), 2u);
    const int start = dumps[0]["money"].get<int>();
    EXPECT_TRUE(Active(inspects[0])) << "a collider outside the mask collects nothing";
    EXPECT_EQ(dumps[1]["money"].get<int>(), start);
    EXPECT_FALSE(Active(inspects[1]));
    EXPECT_EQ(dumps[2]["money"].get<int>(), start + 500);
    EXPECT_EQ(dumps[3]["money"].get<int>(), start + 500) << "walking in again pays nothing";
    EXPECT_EQ(Count(r, "onWorldItemPickedUp"), 1);
    auto flag = scenario::Run(
        CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "get", "city_cash_1_picked_up"}, 30);
    EXPECT_EQ(flag.out.substr(0, flag.out.find('\n')), "1");

    // The next game: the pickup stays gone, the others are there, nothing is paid again.
    ScriptResult again =
        RunScript(data.path(),
                  std::string("wait 1.5\ndump\ninspect ") + kCash +
                      "\nfind MoneyPickup\nteleport player -55 0.15 -25\nwait 0.5\ndump\n",
                  kCity);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    ASSERT_EQ(again.Lines("inspect").size(), 1u);
    EXPECT_FALSE(Active(again.Lines("inspect")[0]));
    const json find = again.Lines("find")[0];
    EXPECT_EQ(Under(find, kCash), 0);
    EXPECT_EQ(Under(find, "Placed Pickups/"), 2);
    auto d = again.Lines("scene");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1]["money"], d[0]["money"]);
    EXPECT_EQ(Count(again, "onWorldItemPickedUp"), 0);
}

TEST(Pickups, TheStreetSpawnerFillsOnlyFreePointsAndNeverMoreThanItHas) {
    TempDir data;
    // 4 items out of 8 points at the start; asked for 50, it fills the 8 and returns; the
    // player takes the item on the first point, and the next top-up fills that point again.
    ScriptResult r = RunScript(data.path(),
                               "wait 0.5\n"
                               "find MoneyPickup\nfind FuelPickup\n"
                               "set \"Street Pickups\" WorldPickup count 50\n"
                               "call \"Street Pickups\" WorldPickup TopUp\n"
                               "find MoneyPickup\nfind FuelPickup\n"
                               "wait 1.2\nteleport player -222 0 -111\nwait 0.5\n"
                               "find MoneyPickup\nfind FuelPickup\n"
                               "call \"Street Pickups\" WorldPickup TopUp\n"
                               "find MoneyPickup\nfind FuelPickup\n",
                               kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto finds = r.Lines("find");
    ASSERT_EQ(finds.size(), 8u);
    auto items = [&](size_t k) {
        return Under(finds[k], "Street Pickups/") + Under(finds[k + 1], "Street Pickups/");
    };
    EXPECT_EQ(items(0), 4);
    EXPECT_EQ(items(2), 8) << "every point, and no more";
    EXPECT_EQ(items(4), 7) << "the player collected the item on the first point";
    EXPECT_EQ(items(6), 8);
    // Items are named after their points: one item on each point, and the freed first point
    // is the one filled again.
    auto points = [&](size_t k) {
        std::multiset<std::string> out;
        for (size_t f : {k, k + 1})
            for (const json& p : finds[f]["paths"]) {
                const std::string path = p.get<std::string>();
                if (path.rfind("Street Pickups/", 0) == 0)
                    out.insert(path.substr(path.find(" at ") + 4));
            }
        return out;
    };
    std::multiset<std::string> all;
    for (int i = 1; i <= 8; ++i) all.insert("Point " + std::to_string(i));
    EXPECT_EQ(points(2), all);
    std::multiset<std::string> withoutFirst = all;
    withoutFirst.erase("Point 1");
    EXPECT_EQ(points(4), withoutFirst);
    EXPECT_EQ(points(6), all);
    // Spawned items raise no bus event (that is for placed ones).
    EXPECT_EQ(Count(r, "onWorldItemPickedUp"), 0);
}

TEST(Pickups, ThePoliceLightLendsThePoliceCarItsSiren) {
    TempDir data;
    // Into the parked police car; the spawner asked for all three of its points; the car driven
    // onto the first one.
    ScriptResult r =
        RunScript(data.path(),
                  "wait 1.5\nteleport player -185.5 0.15 -2.6 180\nwait 0.5\n"
                  "interact Door FL\nwait 2\npress FPS Canvas/Enter Car Button\nwait 1\n"
                  "set \"Police Light Pickups\" WorldPickup count 3\n"
                  "call \"Police Light Pickups\" WorldPickup TopUp\nwait 1.2\n"
                  "find PoliceLightPickup\ninspect Parked Cars/Parked Police 4/Siren\n"
                  "teleport car 185 0.7 -148 90\nwait 0.5\n"
                  "find PoliceLightPickup\ninspect Parked Cars/Parked Police 4/Siren\n"
                  "dump\n",
                  kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto finds = r.Lines("find");
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(finds.size(), 2u);
    ASSERT_EQ(inspects.size(), 2u);
    EXPECT_EQ(finds[0]["paths"].size(), 3u);
    EXPECT_EQ(finds[1]["paths"].size(), 2u) << "the one driven through is collected";
    EXPECT_FALSE(Active(inspects[0]));
    EXPECT_TRUE(Active(inspects[1])) << "the siren is on";
    EXPECT_EQ(r.Lines("scene")[0]["car"]["name"], "Parked Police 4");
}

TEST(Pickups, FuelAndMoneyFromTheStreetsReachTheCarAndTheWallet) {
    TempDir data;
    // A nearly empty tank in the save; in the car, every street point filled, the car put on
    // each one.
    auto hash = scenario::Run(CD_TOOL_BINARY, {"prefs", "hash", "hatchback_gasoline"}, 10);
    const std::string key = hash.out.substr(0, hash.out.find('\n'));
    ASSERT_EQ(scenario::Run(CD_TOOL_BINARY,
                            {"--data-dir", data.path(), "prefs", "set-float", key, "0.1"}, 10)
                  .exitCode,
              0);
    std::string script = std::string(scenario::kGetIntoTheCar) +
                         "dump\n"
                         "set \"Street Pickups\" WorldPickup count 8\n"
                         "call \"Street Pickups\" WorldPickup TopUp\nwait 1.2\n";
    for (const char* point : {"-222 0.7 -111", "-222 0.7 111", "222 0.7 -37", "222 0.7 111",
                              "37 0.7 -222", "-111 0.7 222", "148 0.7 111", "185 0.7 74"})
        script += std::string("teleport car ") + point + "\nwait 0.3\n";
    script += "find MoneyPickup\nfind FuelPickup\ndump\n";
    ScriptResult r = RunScript(data.path(), script, kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("scene");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_TRUE(dumps[1]["player"]["inCar"].get<bool>());
    auto finds = r.Lines("find");
    EXPECT_EQ(Under(finds[0], "Street Pickups/") + Under(finds[1], "Street Pickups/"), 0)
        << "all eight collected";
    EXPECT_NEAR(dumps[0]["car"]["fuel"].get<float>(), 0.1f, 0.02f) << "the tank from the save";
    const float fuel = dumps[1]["car"]["fuel"].get<float>();
    const int paid = dumps[1]["money"].get<int>() - dumps[0]["money"].get<int>();
    // Eight items, money (250 each) or fuel (half a tank each, up to full).
    EXPECT_EQ(paid % 250, 0);
    const int coins = paid / 250;
    EXPECT_LE(coins, 8);
    if (coins < 8)
        EXPECT_GT(fuel, 0.5f) << "a fuel can fills the tank";
    else
        EXPECT_LT(fuel, 0.11f);
    EXPECT_LE(fuel, 1.0f);
}
