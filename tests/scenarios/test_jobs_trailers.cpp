// The trailer jobs as a new player plays them, through the real game: the cash machine theft
// (hitch the flatbed, load the machine, unhitch and hitch again on the way, tow it to the drop)
// and the trailer delivery played to failure, both putting their trailer and machine back.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::FieldOf;

namespace {

float Ground(const json& a, const json& b) {  // distance on the ground between two positions
    float dx = a[0].get<float>() - b[0].get<float>(), dz = a[2].get<float>() - b[2].get<float>();
    return std::sqrt(dx * dx + dz * dz);
}
json Marked(const std::vector<json>& finds, size_t i) {
    return finds.at(i)["paths"];
}

const char* kGetIn = R"(wait 1
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
wait 1
)";

}  // namespace

TEST(JobsTrailers, TheCashMachineTheftPays4000AndPutsEverythingBack) {
    scenario::TempDir data;
    const std::string script = std::string(R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
inspect Trailer Yard/ATM Theft/ATM Trailer
inspect Trailer Yard/ATM Theft/Street Cash Machine
teleport car -167 0.8 83 180
teleport player -163.5 0 84.5 0
wait 1.5
dump
press Mission Canvas/Enter Dialog/Start/Start Button
wait 0.5
find CameraTarget
teleport player -164.6 0 88 270
wait 1
interact Hitch Thumb
wait 0.5
find CameraTarget
teleport car -117 0.8 76 270
wait 1
teleport player -119 0 85 180
wait 1
interact Street Cash Machine
wait 0.5
inspect Trailer Yard/ATM Theft
find CameraTarget
teleport player -114.5 0 78.5 180
wait 1
interact Hitch Thumb
wait 0.5
find CameraTarget
inspect Trailer Yard/ATM Theft/Finish Trigger
interact Hitch Thumb
wait 0.5
find CameraTarget
teleport player -116 0 78.5 180
)") + kGetIn + R"(teleport car -222 0.8 3 180
wait 3
dump
inspect Trailer Yard/ATM Theft
inspect Trailer Yard/ATM Theft/Street Cash Machine
inspect Trailer Yard/ATM Theft/ATM Trailer
quit
)";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto finds = r.Lines("find");
    auto dumps = r.Lines("money");
    ASSERT_EQ(inspects.size(), 7u) << r.err;
    ASSERT_EQ(finds.size(), 5u);
    ASSERT_EQ(dumps.size(), 2u);

    // The goal moves: the trailer, the machine once hitched, the drop once loaded; unhitched
    // on the way the marker goes back to the trailer (and the drop is gone); hitched again, the
    // drop again.
    EXPECT_EQ(Marked(finds, 0), json::array({"Trailer Yard/ATM Theft/ATM Trailer"}));
    EXPECT_EQ(Marked(finds, 1), json::array({"Trailer Yard/ATM Theft/Street Cash Machine"}));
    EXPECT_TRUE(FieldOf(inspects[2], "StealingATM", "IsAtmInTrailer").get<bool>());
    EXPECT_TRUE(FieldOf(inspects[2], "StealingATM", "IsTimerActive").get<bool>())
        << "the clock starts";
    EXPECT_EQ(Marked(finds, 2), json::array({"Trailer Yard/ATM Theft/Finish Trigger"}));
    EXPECT_EQ(Marked(finds, 3), json::array({"ATM Trailer"}));
    EXPECT_FALSE(inspects[3]["active"].get<bool>()) << "no drop while unhitched";
    EXPECT_EQ(Marked(finds, 4), json::array({"Trailer Yard/ATM Theft/Finish Trigger"}));

    // At the drop: 4000 paid; the trailer and the machine are back where they started.
    EXPECT_EQ(dumps[1]["money"].get<int>(), dumps[0]["money"].get<int>() + 4000);
    EXPECT_TRUE(FieldOf(inspects[4], "StealingATM", "Success").get<bool>());
    EXPECT_LT(Ground(inspects[5]["position"], inspects[1]["position"]), 0.05f);
    EXPECT_LT(Ground(inspects[6]["position"], inspects[0]["position"]), 0.05f);
    EXPECT_TRUE(FieldOf(inspects[6], "Trailer", "Connection").is_null());
}

TEST(JobsTrailers, ATrailerDeliveryGivenUpPaysNothingAndParksTheTrailerBack) {
    scenario::TempDir data;
    const std::string script = std::string(R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
inspect Trailer Yard/Trailer Delivery/Delivery Trailer
teleport car -203 0.8 83 180
teleport player -199.5 0 84.5 0
wait 1.5
dump
press Mission Canvas/Enter Dialog/Start/Start Button
wait 0.5
find CameraTarget
teleport player -200.6 0 88 270
wait 1
interact Hitch Thumb
wait 0.5
find CameraTarget
teleport player -200.6 0 83.6 270
)") + kGetIn + R"(hold throttle 0.5
wait 3
hold throttle 0
press Mission Canvas/Mission Panel/Give Up Button
wait 1
dump
find CameraTarget
inspect Trailer Delivery
wait 2
inspect Trailer Yard/Trailer Delivery/Delivery Trailer
quit
)";
    auto r = scenario::RunScript(data.path(), script, {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto finds = r.Lines("find");
    auto dumps = r.Lines("money");
    ASSERT_EQ(inspects.size(), 3u) << r.err;
    ASSERT_EQ(finds.size(), 3u);
    EXPECT_EQ(Marked(finds, 0).size(), 1u);  // the hitch button
    EXPECT_EQ(Marked(finds, 1), json::array({"Trailer Yard/Trailer Delivery/Finish Trigger"}));
    // Given up while towing: nothing paid, no marker left by the unhitch, trailer parked back.
    EXPECT_EQ(dumps[1]["money"], dumps[0]["money"]);
    EXPECT_TRUE(Marked(finds, 2).empty()) << Marked(finds, 2).dump();
    EXPECT_FALSE(FieldOf(inspects[1], "TrailerTransportation", "Success").get<bool>());
    EXPECT_LT(Ground(inspects[2]["position"], inspects[0]["position"]), 0.05f);
}
