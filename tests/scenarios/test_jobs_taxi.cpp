// The passenger ride as a new player plays it, through the real game (streets kept clear of
// traffic, so the drive is the same every run): in the car, a honk away
// from the pick-up does nothing; in the circle the fare (straight distance / 1000 x 100) is
// offered and a honk starts the ride; the passenger gets in, the drop-off is marked, and
// stopping there fills the tank, which is saved.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"
#include "ScriptPlay.h"

#ifdef CD_TOOL_BINARY

using nlohmann::json;
using scenario::FieldOf;

namespace {

std::string FuelKey(const std::string& dir) {
    auto hash =
        scenario::Run(CD_TOOL_BINARY, {"--data-dir", dir, "prefs", "hash", "hatchback_gasoline"});
    return hash.out.substr(0, hash.out.find_last_not_of("\n\r ") + 1);
}

const char* kHonk = "key H down\nwait 0.3\nkey H up\n";

}  // namespace

TEST(JobsTaxi, AFareByDistanceAHonkInTheCircleAndAFullTankAtTheDropOff) {
    scenario::TempDir data;
    ASSERT_EQ(scenario::Run(CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "set-float",
                                             FuelKey(data.path()), "0.4"})
                  .exitCode,
              0);
    const std::string script =
        std::string("call Traffic/Traffic Controller TrafficController SetPopulated false\n") +
        scenario::kGetIntoTheCar + kHonk + "wait 0.5\ninspect Taxi Ride\n" +
        "teleport car 4 0.8 -111 0\nwait 2\nui\n" + kHonk +
        "wait 0.5\ninspect Taxi Ride\nwait 9\nfind MissionHuman\nfind CameraTarget\n" +
        "hold throttle 1\nwait 1.5\nhold throttle 0\ninspect Hatchback\n" +
        "inspect Hatchback/Passenger Seat/Passenger Teal\n" +
        "inspect Hatchback/Passenger Seat/Passenger Teal/Body\n" +
        "hold handbrake 1\nteleport car -152 0.8 185 0\nwait 3\ndump\ninspect Taxi Ride\nquit\n";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto finds = r.Lines("find");
    ASSERT_EQ(inspects.size(), 6u) << r.err;
    ASSERT_EQ(finds.size(), 2u);

    // Honked away from the pick-up: nothing.
    EXPECT_FALSE(FieldOf(inspects[0], "GirlMission", "Started").get<bool>());
    // In the circle: the fare for the ~335 m to the drop-off, 335 / 1000 x 100 = 33.
    EXPECT_EQ(FieldOf(inspects[0], "GirlMission", "Reward"), 33);
    bool offered = false;
    const json ui = r.Lines("ui").at(0);
    for (const json& e : ui["ui"]["elements"])
        offered = offered || e.value("text", "") == "Fare: 33";
    EXPECT_TRUE(offered);
    // The honk in the circle starts the ride; she sits in the car; the drop-off is marked.
    EXPECT_TRUE(FieldOf(inspects[1], "GirlMission", "Started").get<bool>());
    bool seated = false;
    for (const json& p : finds[0]["paths"])
        seated = seated || p == "Hatchback/Passenger Seat/Passenger Teal";
    EXPECT_TRUE(seated) << finds[0].dump();
    EXPECT_EQ(finds[1]["paths"], json::array({"Taxi Ride/Finish Trigger"}));
    // Driven off with her: she rides inside the car (not walking beside it on the pavement) and
    // her standing figure is not drawn through the roof.
    const json& car = inspects[2];
    const json& rider = inspects[3];
    ASSERT_TRUE(car.contains("position") && rider.contains("position")) << rider.dump();
    const double dx = rider["position"][0].get<double>() - car["position"][0].get<double>();
    const double dz = rider["position"][2].get<double>() - car["position"][2].get<double>();
    EXPECT_LT(dx * dx + dz * dz, 1.5 * 1.5) << car.dump() << rider.dump();
    bool drawn = true;
    for (const json& c : inspects[4]["components"])
        if (c["type"] == "MeshRenderer") drawn = c["enabled"].get<bool>();
    EXPECT_FALSE(drawn) << inspects[4].dump();
    // Stopped at the drop-off: success, the tank full and saved.
    EXPECT_TRUE(FieldOf(inspects[5], "GirlMission", "Success").get<bool>());
    EXPECT_GT(r.Lines("money").at(0)["car"]["fuel"].get<float>(), 0.99f);
    auto saved = scenario::Run(CD_TOOL_BINARY,
                               {"--data-dir", data.path(), "prefs", "get", FuelKey(data.path())});
    EXPECT_GT(std::stof(saved.out), 0.99f);
}

#endif
