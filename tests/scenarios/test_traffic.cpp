// The city's traffic through the real executable: cars around the camera drive in their lanes,
// the population's sensor rides on whichever camera is in use, and a hard crash knocks a
// traffic car out until it drives on 20 s later.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

const std::vector<std::string> kCity = {"--scene", "city"};
constexpr float kStreet0 = -222.0f, kStreetStep = 74.0f;  // street centre lines, both axes
constexpr float kLane = 1.9f;

// The signed distance from the nearest street centre line.
float FromCentre(float v) {
    float k = std::round((v - kStreet0) / kStreetStep);
    return v - (kStreet0 + k * kStreetStep);
}

// Right-hand traffic: how far right of the centre line a car heading `yaw` is (the lane is at
// +1.9 m), or NaN while it is not heading along a street.
float RightOfCentre(const json& car) {
    float yaw = std::fmod(car["yaw"].get<float>() + 360.0f, 360.0f);
    float x = car["position"][0].get<float>(), z = car["position"][2].get<float>();
    auto near = [&](float a) { return std::fabs(std::remainder(yaw - a, 360.0f)) < 10; };
    if (near(0)) return FromCentre(x);
    if (near(180)) return -FromCentre(x);
    if (near(90)) return -FromCentre(z);
    if (near(270)) return FromCentre(z);
    return NAN;
}

const json* CarById(const json& dump, int id) {
    for (const json& c : dump["traffic"]["cars"])
        if (c["id"].get<int>() == id) return &c;
    return nullptr;
}

}  // namespace

TEST(Traffic, CarsAroundTheCameraDriveInTheirRightHandLanes) {
    TempDir data;
    ScriptResult r = RunScript(data.path(), "wait 3\ndump\nwait 3\ndump\n", kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("traffic");
    ASSERT_EQ(dumps.size(), 2u);
    const json& first = dumps[0]["traffic"];
    const json& later = dumps[1]["traffic"];
    ASSERT_GE(first["cars"].size(), 5u) << first.dump();
    EXPECT_LE(first["population"].get<int>(), 20) << "the default maximum around the camera";

    int moved = 0, along = 0, inLane = 0;
    for (const json& c : first["cars"]) {
        EXPECT_EQ(c["path"].get<std::string>().rfind("Traffic/Traffic Cars/", 0), 0u) << c.dump();
        const json* then = CarById(dumps[1], c["id"].get<int>());
        if (then && scenario::Distance(c["position"], (*then)["position"]) > 5) ++moved;
        if (c["speed"].get<float>() < 10) continue;
        float right = RightOfCentre(c);
        if (std::isnan(right)) continue;  // turning at a junction
        ++along;
        if (std::fabs(right - kLane) < 1.2f) ++inLane;
    }
    EXPECT_GE(moved * 2, static_cast<int>(first["cars"].size())) << "most cars drive on";
    ASSERT_GE(along, 3) << first.dump();
    EXPECT_GE(inLane * 10, along * 9) << "cars keep to the right-hand lane: " << first.dump();
    // Never two cars on one spot.
    for (size_t i = 0; i < later["cars"].size(); ++i)
        for (size_t j = i + 1; j < later["cars"].size(); ++j)
            EXPECT_GT(
                scenario::Distance(later["cars"][i]["position"], later["cars"][j]["position"]),
                1.5f);
}

TEST(Traffic, ThePopulationSensorRidesOnTheCameraInUse) {
    TempDir data;
    ScriptResult r = RunScript(data.path(),
                               std::string("wait 1\nfind CityLifeCamera\n") +
                                   scenario::kGetIntoTheCar + "wait 0.5\nfind CityLifeCamera\n",
                               kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto finds = r.Lines("find");
    ASSERT_EQ(finds.size(), 2u);
    // One sensor per population (pedestrians and traffic).
    EXPECT_EQ(finds[0]["paths"], json::array({"Player/FPSmain/LifeCamera of Pedestrians",
                                              "Player/FPSmain/LifeCamera of Traffic Controller"}));
    // The walking camera went off when the player got in: within one cycle the sensors are on
    // the car camera.
    EXPECT_EQ(finds[1]["paths"], json::array({"Car Camera/LifeCamera of Pedestrians",
                                              "Car Camera/LifeCamera of Traffic Controller"}));
}

// Runs are repeatable with the same seed: a first run finds a traffic car driving along a
// street, the second drops the player's car onto it.
TEST(Traffic, ACarDroppedOnATrafficCarKnocksItOutUntilTwentySecondsLater) {
    TempDir data;
    const std::string prefix = std::string(scenario::kGetIntoTheCar) + "wait 1\n";
    ScriptResult look = RunScript(data.path(), prefix + "dump\n", kCity);
    ASSERT_EQ(look.exitCode, 0) << look.err;
    const auto looked = look.Lines("traffic");
    ASSERT_EQ(looked.size(), 1u);
    // A car driving along a street with room before the next junction: the player's car is put
    // 14 m ahead of it in its lane, so it stops behind it; then the player's car goes up 20 m
    // and falls onto the traffic car pulling away beneath it.
    const json* target = nullptr;
    for (const json& c : looked[0]["traffic"]["cars"]) {
        if (c["speed"].get<float>() < 15 || std::isnan(RightOfCentre(c))) continue;
        float yaw = std::fmod(c["yaw"].get<float>() + 360.0f, 360.0f);
        bool alongZ = std::fabs(std::remainder(yaw, 180.0f)) < 10;
        float along = c["position"][alongZ ? 2 : 0].get<float>();
        float sign =
            (alongZ ? std::cos(yaw * 3.14159265f / 180) : std::sin(yaw * 3.14159265f / 180)) > 0
                ? 1.0f
                : -1.0f;
        // The junction ahead, and the room left before it.
        float next =
            kStreet0 + kStreetStep * (sign > 0 ? std::ceil((along - kStreet0) / kStreetStep)
                                               : std::floor((along - kStreet0) / kStreetStep));
        if (std::fabs(next - along) < 30 || std::fabs(next - along) > kStreetStep - 10) continue;
        target = &c;
        break;
    }
    ASSERT_TRUE(target) << looked[0].dump();
    const float yaw = (*target)["yaw"].get<float>();
    const float rad = yaw * 3.14159265f / 180.0f;
    const float x = (*target)["position"][0].get<float>() + std::sin(rad) * 14.0f;
    const float z = (*target)["position"][2].get<float>() + std::cos(rad) * 14.0f;
    const int id = (*target)["id"].get<int>();
    const std::string block = "teleport car " + std::to_string(x) + " 0.7 " + std::to_string(z) +
                              " " + std::to_string(yaw) + "\nwait 4\n";
    // Where the traffic car is when a car let go from 20 m lands (about 1.95 s later): a run
    // that lifts the player's car out of the way instead.
    TempDir dataB;
    ScriptResult measure =
        RunScript(dataB.path(),
                  prefix + "dump\n" + block + "teleport car " + std::to_string(x) + " 60 " +
                      std::to_string(z) + " " + std::to_string(yaw) + "\nwait 1.95\ndump\n",
                  kCity);
    ASSERT_EQ(measure.exitCode, 0) << measure.err;
    const auto measured = measure.Lines("traffic");
    ASSERT_EQ(measured.size(), 2u);
    const json* below = CarById(measured[1], id);
    ASSERT_TRUE(below) << measured[1].dump();
    const std::string crash = block + "teleport car " +
                              std::to_string((*below)["position"][0].get<float>()) + " 20 " +
                              std::to_string((*below)["position"][2].get<float>()) + " " +
                              std::to_string(yaw) + "\nwait 3\ndump\nwait 20.5\ndump\n";
    TempDir data2;
    ScriptResult r =
        RunScript(data2.path(), prefix + "dump\n" + crash, {"--scene", "city", "--trace"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("traffic");
    ASSERT_EQ(dumps.size(), 3u);
    ASSERT_TRUE(CarById(dumps[0], id)) << "the same car, in the same place: the run repeats";
    ASSERT_LT(scenario::Distance((*CarById(dumps[0], id))["position"], (*target)["position"]),
              0.5f);

    const json* hit = CarById(dumps[1], id);
    ASSERT_TRUE(hit) << dumps[1].dump();
    EXPECT_TRUE((*hit)["destroyed"].get<bool>()) << hit->dump();
    EXPECT_GE((*hit)["honks"].get<int>(), 1) << "a knocking-out crash honks too";
    int destroyedEvents = 0;
    for (const json& e : r.Lines("event"))
        if (e["event"] == "onTrafficCarDestroyed" &&
            (*hit)["path"] == "Traffic/Traffic Cars/" + e["args"][0].get<std::string>())
            ++destroyedEvents;
    EXPECT_GE(destroyedEvents, 1) << "announced on the bus";
    const json* back = CarById(dumps[2], id);
    ASSERT_TRUE(back) << dumps[2].dump();
    EXPECT_FALSE((*back)["destroyed"].get<bool>()) << "back in service after 20 s";
}

// A minute of the default traffic watched from the corners of six junctions in turn (the
// population follows the camera): cars give way where their paths cross, so traffic cars hardly
// ever run into each other, and nobody is left waiting at a stop line. Before cars gave way,
// the same minute saw 2 crashes between traffic cars with the default seed and 7 with seed 8,
// nearly all of them within 12 m of a junction's centre.
TEST(Traffic, AMinuteAtTheJunctionsPassesWithoutCrashesBetweenTrafficCars) {
    std::string script;
    const float corners[][2] = {{-65, 9}, {9, -65}, {-83, -83}, {9, 9}, {-139, 9}, {83, -65}};
    for (const auto& c : corners)
        script += "teleport player " + std::to_string(c[0]) + " 0 " + std::to_string(c[1]) +
                  " 0\nwait 10\ndump\n";
    for (const char* seed : {"", "8"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        TempDir data;
        std::vector<std::string> args = kCity;
        if (*seed) args.insert(args.end(), {"--seed", seed});
        ScriptResult r = RunScript(data.path(), script, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto dumps = r.Lines("traffic");
        ASSERT_EQ(dumps.size(), 6u);
        int moving = 0, cars = 0;
        for (const json& d : dumps) {
            int held = 0;
            for (const json& c : d["traffic"]["cars"]) {
                ++cars;
                moving += c["speed"].get<float>() > 5;
                held += c["yielding"].get<bool>();
            }
            EXPECT_LE(held * 3, static_cast<int>(d["traffic"]["cars"].size()))
                << "most cars drive on: " << d["traffic"].dump();
        }
        EXPECT_GE(moving * 10, cars * 7) << "traffic flows";
        const json& crashes = dumps.back()["traffic"]["crashes"];
        EXPECT_LE(crashes["total"].get<int>(), 1) << crashes.dump();
        EXPECT_EQ(crashes["atJunctions"].get<int>(), 0) << crashes.dump();
    }
}

// The city's AI car laps its block (eight route points, about 35 m apart, round a block of
// 70 m a side in its lane) at a town speed: full throttle on the straights up to its limit,
// braking before each corner. It used to crawl round at under 20 km/h.
TEST(Traffic, TheAICarLapsItsBlockAtTownSpeed) {
    TempDir data;
    ScriptResult r = RunScript(
        data.path(),
        "call Traffic/Traffic Controller TrafficController SetPopulated false\nwait 5\ndump\n"
        "wait 60\ndump\n",
        kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("traffic");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(dumps[0]["traffic"]["ai"].size(), 1u) << dumps[0].dump();
    auto progress = [](const json& d) {
        const json& ai = d["traffic"]["ai"][0];
        return ai["lap"].get<int>() * 8 + ai["waypoint"].get<int>();
    };
    // 14 points (about 490 m) a minute is 29 km/h on average, corners and all.
    EXPECT_GE(progress(dumps[1]) - progress(dumps[0]), 14)
        << dumps[0]["traffic"]["ai"].dump() << " then " << dumps[1]["traffic"]["ai"].dump();
}

// Traffic's headlights follow the sun's signal, as the street lamps do: off by day, on once the
// sky (hurried on) turns to night, for the cars already out and those placed after.
TEST(Traffic, HeadlightsComeOnAtNightWithTheStreetLamps) {
    TempDir data;
    ScriptResult r = RunScript(data.path(),
                               "wait 2\ndump\nset Sun Sun skySpeed 60\nwait 11\n"
                               "set Sun Sun skySpeed 0\ninspect Sun\nteleport player -65 0 9 0\n"
                               "wait 3\ndump\n",
                               kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("traffic");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_FALSE(dumps[0]["traffic"]["cars"].empty());
    for (const json& c : dumps[0]["traffic"]["cars"]) EXPECT_FALSE(c["lights"].get<bool>()) << c;
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(inspects.size(), 1u);
    for (const json& c : inspects[0]["components"]) {
        if (c["type"] != "Sun") continue;
        EXPECT_TRUE(c["fields"]["IsLightsEnabled"].get<bool>()) << "night";
    }
    ASSERT_FALSE(dumps[1]["traffic"]["cars"].empty());
    for (const json& c : dumps[1]["traffic"]["cars"]) EXPECT_TRUE(c["lights"].get<bool>()) << c;
}
