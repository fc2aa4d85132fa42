// The edge of the world through the real game: full throttle for a minute in any direction
// keeps the car inside the city and on the ground, and whatever falls through the ground or
// leaves the city is put back on the nearest road, upright and at rest.
#include <gtest/gtest.h>

#include "ScriptPlay.h"

using nlohmann::json;
using scenario::Coord;

namespace {

// The first city: 6 × 6 blocks of 60 m with 14 m streets, so the streets' outer kerbs lie
// 229 m from the centre and the barrier beyond them.
constexpr float kCityHalf = 229.0f;

bool OnTheGround(const json& car) {
    float y = Coord(car["position"], 1);
    return y > 0.1f && y < 1.6f;
}

struct Drive {
    const char* name;
    float x, z, yaw;  // where the minute starts
};

class FullThrottle : public ::testing::TestWithParam<Drive> {};

TEST_P(FullThrottle, ForAMinuteStaysInTheCityOnTheGround) {
    const Drive& d = GetParam();
    scenario::TempDir data;
    // A minute flat out on streets of its own: no traffic car to crash into on the way.
    std::string script = "call Traffic/Traffic Controller TrafficController SetPopulated false\n";
    script += scenario::kGetIntoTheCar;
    script += "teleport car " + std::to_string(d.x) + " 0.7 " + std::to_string(d.z) + " " +
              std::to_string(d.yaw) + "\nhold throttle 1\n";
    for (int i = 0; i < 6; ++i) script += "wait 10\ndump\n";
    scenario::ScriptOutput run = scenario::PlayScript(data.path(), script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 6u) << run.err;
    float farthest = 0;
    for (const json& dump : run.dumps) {
        ASSERT_TRUE(dump["player"]["inCar"].get<bool>());
        const json& car = dump["car"];
        float x = Coord(car["position"], 0), z = Coord(car["position"], 2);
        EXPECT_LT(std::fabs(x), kCityHalf) << d.name << " at t=" << dump["t"];
        EXPECT_LT(std::fabs(z), kCityHalf) << d.name << " at t=" << dump["t"];
        EXPECT_TRUE(OnTheGround(car)) << d.name << " at t=" << dump["t"] << ": " << car["position"];
        farthest = std::max(farthest, std::hypot(x - d.x, z - d.z));
    }
    EXPECT_GT(farthest, 2.0f) << d.name << ": the car really drove";
}

// From the spawn in the four directions (along its street, into the square's monument, into the
// block across the street), and along the cross street both ways to the barrier at the rim.
INSTANTIATE_TEST_SUITE_P(
    FromTheSpawn, FullThrottle,
    ::testing::Values(Drive{"north", -69.2f, -37, 0}, Drive{"east", -69.2f, -37, 90},
                      Drive{"south", -69.2f, -37, 180}, Drive{"west", -69.2f, -37, 270},
                      Drive{"rim_east", -74, 2.4f, 90}, Drive{"rim_west", -74, -2.4f, 270}),
    [](const ::testing::TestParamInfo<Drive>& param) { return std::string(param.param.name); });

TEST(WorldEdge, AFallenCarComesBackOnTheNearestRoadAtRest) {
    scenario::TempDir data;
    struct Case {
        const char* what;
        float x, y, z;
        float roadX, roadZ;  // the nearest street's centre line passes here
    };
    const Case cases[] = {
        {"below the street", -69.2f, -20, -37, -74, -37},
        {"past the east barrier", 300, 0.7f, -37, 222, -37},
        {"far below the square", -40, -60, -30, -40, 0},
    };
    // The car comes back on a street's centre line: with no traffic there to run into it.
    std::string script =
        std::string("call Traffic/Traffic Controller TrafficController SetPopulated false\n") +
        scenario::kGetIntoTheCar;
    for (const Case& c : cases)
        script += "teleport car " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                  std::to_string(c.z) + " 30\nwait 2\ndump\n";
    scenario::ScriptOutput run = scenario::PlayScript(data.path(), script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::erase_if(run.dumps, [](const json& j) { return j.contains("call"); });
    ASSERT_EQ(run.dumps.size(), 3u) << run.err;
    for (size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        const json& car = run.dumps[i]["car"];
        EXPECT_TRUE(OnTheGround(car)) << c.what << ": " << car["position"];
        EXPECT_NEAR(Coord(car["position"], 0), c.roadX, 7.0f) << c.what;
        EXPECT_NEAR(Coord(car["position"], 2), c.roadZ, 7.0f) << c.what;
        EXPECT_LT(car["speed"].get<float>(), 3.0f) << c.what << ": at rest";
        EXPECT_NEAR(car["yaw"].get<float>(), 30.0f, 5.0f) << c.what << ": heading kept, upright";
    }
}

TEST(WorldEdge, AWalkerWhoFallsThroughTheGroundStandsOnTheRoadAgain) {
    scenario::TempDir data;
    scenario::ScriptOutput run = scenario::PlayScript(
        data.path(), "wait 0.5\nteleport player -60 -15 -20 0\nwait 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 1u) << run.err;
    const json& p = run.dumps[0]["player"]["position"];
    EXPECT_GT(Coord(p, 1), -0.2f);
    EXPECT_LT(Coord(p, 1), 1.0f);
    EXPECT_NEAR(Coord(p, 0), -74.0f, 1.0f) << "on the street beside the square";
}

}  // namespace
