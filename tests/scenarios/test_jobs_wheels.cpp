// The wheel theft as a new player plays it, through the real game: the first wheel taken sets
// off the parked car's alarm and starts the clock; giving up puts the wheel back.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::FieldOf;

namespace {}  // namespace

TEST(JobsWheels, TheFirstWheelSetsOffTheAlarmAndGivingUpPutsItBack) {
    scenario::TempDir data;
    auto r = scenario::RunScript(data.path(), R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport car -180 0.8 111 0
teleport player -182 0 107.5 0
wait 1.5
dump
press Mission Canvas/Enter Dialog/Start/Start Button
wait 0.5
inspect Trailer Yard/Wheel Theft
teleport player -180 0 107 0
wait 1
interact Trunk
wait 1.5
teleport player -187.2 0 112.3 90
wait 1
interact Wheel 1
wait 0.5
inspect Trailer Yard/Wheel Theft
inspect Trailer Yard/Wheel Theft/Parked Car/Alarm
inspect Trailer Yard/Wheel Theft/Parked Car/Wheel 1
press Mission Canvas/Mission Panel/Give Up Button
wait 1
dump
inspect Trailer Yard/Wheel Theft/Parked Car/Alarm
inspect Trailer Yard/Wheel Theft/Parked Car/Wheel 1
quit
)",
                                 {"--scene", "city"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto dumps = r.Lines("money");
    ASSERT_EQ(inspects.size(), 6u) << r.err;
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(FieldOf(inspects[0], "StealingWheelsMission", "Started").get<bool>());
    EXPECT_FALSE(FieldOf(inspects[0], "StealingWheelsMission", "IsTimerActive").get<bool>());
    EXPECT_TRUE(FieldOf(inspects[1], "StealingWheelsMission", "IsTimerActive").get<bool>());
    EXPECT_TRUE(FieldOf(inspects[2], "AlarmSystem", "IsOn").get<bool>());
    EXPECT_FALSE(inspects[3]["active"].get<bool>()) << "the wheel is in the trunk";
    // Given up: nothing paid, the alarm silent; the wheel is back on the car (which is put
    // away while the job is locked).
    EXPECT_EQ(dumps[1]["money"], dumps[0]["money"]);
    EXPECT_FALSE(FieldOf(inspects[4], "AlarmSystem", "IsOn").get<bool>());
    EXPECT_TRUE(inspects[5]["active"].get<bool>());
}
