// The trailer yard as a player uses it, through the real game: back the car up, hitch the
// trailer with its world button, tow it out onto the street, unhitch it there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;

namespace {

// The first component of `type` in an `inspect` line.
const json& Component(const json& inspect, const std::string& type) {
    for (const json& c : inspect["components"])
        if (c["type"] == type) return c;
    static const json none;
    return none;
}
float Field(const json& inspect, const std::string& type, const std::string& field) {
    return Component(inspect, type)["fields"][field].get<float>();
}

// The car waits on the yard's pavement, its back to the trailer's coupling; the player walks
// up to the trailer and presses its button, then drives off at half throttle on a 400 N·m
// engine, stops on the street and unhitches the trailer there.
const char* kHitchTowAndUnhitch = R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport car -185 0.8 83 180
teleport player -182.6 0 88 270
wait 1
inspect Yard Trailer
interact Hitch Thumb
wait 0.5
inspect Hatchback/Yard Trailer
teleport player -182.6 0 83.6 270
wait 1
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
set Hatchback VehicleController handling {"torqueCurve":{"points":[{"rpm":800,"torque":400},{"rpm":6500,"torque":400}]}}
hold throttle 0.5
wait 0.2
inspect Hatchback/Yard Trailer
wait 2.5
hold throttle 0
hold handbrake 1
wait 3
dump
press Car Canvas/Door Button
wait 1.5
press Car Canvas/Exit Car Button
wait 1
hold handbrake 0
teleport player -183.5 0 68 270
wait 1
inspect Hatchback/Yard Trailer
interact Hitch Thumb
inspect Yard Trailer
wait 0.5
inspect Yard Trailer
wait 2
inspect Yard Trailer
quit
)";

}  // namespace

TEST(TrailerYard, HitchTowAndUnhitchThroughTheWorldButton) {
    scenario::TempDir data;
    auto result = scenario::RunScript(data.path(), kHitchTowAndUnhitch, {"--scene", "city"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto inspects = result.Lines("inspect");
    ASSERT_EQ(inspects.size(), 7u) << result.err;

    const json& parked = inspects[0];
    const float own = Field(parked, "Trailer", "mass");
    EXPECT_FLOAT_EQ(Field(parked, "Rigidbody", "mass"), 5 * own) << "parked trailers are heavy";
    EXPECT_FALSE(Component(parked, "Trailer")["enabled"].get<bool>());

    const json& hitched = inspects[1];
    EXPECT_EQ(Component(hitched, "Trailer")["fields"]["Connection"], "Hatchback");
    EXPECT_FLOAT_EQ(Field(hitched, "Rigidbody", "mass"), own);
    EXPECT_EQ(Component(hitched, "ConfigurableJoint")["fields"]["connectedBody"], "Hatchback");

    // Half throttle on 400 N·m: a tenth of it, 20 N·m, on each trailer wheel.
    EXPECT_FLOAT_EQ(Field(inspects[2], "Trailer", "motorTorque"), 20.0f);

    // Towed out onto the street behind the car.
    const json& towed = inspects[3];
    const json car = result.Lines("t").at(0)["car"]["position"];
    EXPECT_LT(towed["position"][2].get<float>(), 75.0f);
    EXPECT_NEAR(towed["position"][2].get<float>() - car[2].get<float>(), 2.3f, 0.3f);

    // Unhitched: free under the scene root, heavy again, and half a metre further back along
    // its own forward within the 0.3 s pull.
    const json& freed = inspects[4];
    EXPECT_TRUE(Component(freed, "Trailer")["fields"]["Connection"].is_null());
    EXPECT_FLOAT_EQ(Field(freed, "Rigidbody", "mass"), 5 * own);
    const float yaw = freed["eulerAngles"][1].get<float>() * 3.14159265f / 180.0f;
    auto back = [&](const json& later) {  // metres moved against its forward, on the ground
        float dx = later["position"][0].get<float>() - freed["position"][0].get<float>();
        float dz = later["position"][2].get<float>() - freed["position"][2].get<float>();
        return -(dx * std::sin(yaw) + dz * std::cos(yaw));
    };
    EXPECT_NEAR(back(inspects[5]), 0.5f, 0.05f);
    EXPECT_NEAR(back(inspects[6]), 0.5f, 0.05f) << "and it stays put";
}

TEST(TrailerYard, WithNoCarNearTheButtonSaysSoAndNothingHitches) {
    scenario::TempDir data;
    // The player's car stays at the start, far from the yard.
    auto result = scenario::RunScript(data.path(), R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport player -182.6 0 88 270
wait 1
interact Hitch Thumb
wait 0.2
ui
inspect Yard Trailer
quit
)",
                                      {"--scene", "city"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json inspect = result.Lines("inspect").at(0);
    EXPECT_TRUE(Component(inspect, "Trailer")["fields"]["Connection"].is_null());
    const json ui = result.Lines("ui").at(0);
    std::string shown;
    for (const json& e : ui["ui"]["elements"]) shown += e.value("text", "") + "\n";
    EXPECT_NE(shown.find("No car nearby to hitch the trailer to."), std::string::npos) << shown;
}
