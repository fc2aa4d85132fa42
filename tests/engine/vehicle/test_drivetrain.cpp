// Engine, torque curve and gearbox without physics.
#include <gtest/gtest.h>

#include "engine/vehicle/Drivetrain.h"

using namespace engine;

TEST(TorqueCurve, InterpolatesAndHoldsTheEnds) {
    TorqueCurve c{{{1000, 100}, {3000, 300}, {5000, 200}}};
    EXPECT_FLOAT_EQ(c.Evaluate(500), 100);
    EXPECT_FLOAT_EQ(c.Evaluate(2000), 200);
    EXPECT_FLOAT_EQ(c.Evaluate(4000), 250);
    EXPECT_FLOAT_EQ(c.Evaluate(9000), 200);
    EXPECT_FLOAT_EQ(c.PeakTorque(), 300);
    EXPECT_FLOAT_EQ(TorqueCurve{}.Evaluate(3000), 0);
    // Duplicate rpm points in data do not divide by zero.
    TorqueCurve dup{{{1000, 100}, {1000, 150}, {2000, 200}}};
    EXPECT_FLOAT_EQ(dup.Evaluate(1000), 100);
    EXPECT_TRUE(std::isfinite(dup.Evaluate(1000.0f)));
}

TEST(Drivetrain, AutomaticShiftsUpAndDownWithRpm) {
    VehicleHandling h;
    Drivetrain d;
    d.Configure(&h);
    EXPECT_EQ(d.gear(), 1);
    // Wheels fast enough for first gear to pass the shift point.
    float wheelRpm = h.shiftUpRpm / (h.gears[0] * h.finalDrive) + 50;
    for (int i = 0; i < 50; ++i) d.Step(0.02f, 1, wheelRpm, true, true);
    EXPECT_EQ(d.gear(), 2);
    for (int i = 0; i < 100; ++i) d.Step(0.02f, 0, 100, true, true);
    EXPECT_EQ(d.gear(), 1);
    EXPECT_EQ(d.gearText(), "1");
}

// A rolling start at speed: one shift straight to the gear that suits the wheels, not one
// gear at a time with the drive cut for each.
TEST(Drivetrain, AutomaticSkipsGearsFromARollingStart) {
    VehicleHandling h;
    Drivetrain d;
    d.Configure(&h);
    float wheelRpm = 0.9f * h.shiftUpRpm / (h.gears[3] * h.finalDrive);  // fits fourth gear
    d.Step(0.02f, 1, wheelRpm, true, true);
    for (int i = 0; i < 20 && d.gear() == 1; ++i) d.Step(0.02f, 1, wheelRpm, true, true);
    EXPECT_EQ(d.gear(), 4);
    for (int i = 0; i < 50; ++i) d.Step(0.02f, 1, wheelRpm, true, true);
    EXPECT_EQ(d.gear(), 4) << "no hunting once in the right gear";
    EXPECT_GT(d.Step(0.02f, 1, wheelRpm, true, true), 0);
}

// A shift-down point too close to the next ratio step must not make the box hunt: it shifts
// down only when the lower gear stays below the shift-up point.
TEST(Drivetrain, AutomaticNeverShiftsDownIntoOverRev) {
    VehicleHandling h;
    h.gears = {3.0f, 1.0f};  // a huge step between the two
    h.shiftDownRpm = 3000;
    Drivetrain d;
    d.Configure(&h);
    d.SetGear(2);
    float wheelRpm = 2500.0f / (1.0f * h.finalDrive);  // 2500 rpm in second, 7500 in first
    for (int i = 0; i < 100; ++i) {
        d.Step(0.02f, 1, wheelRpm, true, true);
        ASSERT_EQ(d.gear(), 2) << "step " << i;
    }
}

// Off the ground the driven wheels spin down; the gear is held so the car lands in it.
TEST(Drivetrain, AutomaticHoldsItsGearInTheAir) {
    VehicleHandling h;
    Drivetrain d;
    d.Configure(&h);
    d.SetGear(4);
    for (int i = 0; i < 100; ++i) d.Step(0.02f, 0, 50, true, true, /*wheelsGrounded=*/false);
    EXPECT_EQ(d.gear(), 4);
    for (int i = 0; i < 100; ++i) d.Step(0.02f, 0, 50, true, true, /*wheelsGrounded=*/true);
    EXPECT_EQ(d.gear(), 1);
}

// Data with the shift-up point above the limiter still shifts up.
TEST(Drivetrain, ShiftPointAboveTheLimiterStillShifts) {
    VehicleHandling h;
    h.shiftUpRpm = h.maxRpm + 500;
    Drivetrain d;
    d.Configure(&h);
    float wheelRpm = h.maxRpm / (h.gears[0] * h.finalDrive) * 1.1f;
    for (int i = 0; i < 50; ++i) d.Step(0.02f, 1, wheelRpm, true, true);
    EXPECT_GE(d.gear(), 2);
}

TEST(Drivetrain, DriveTorqueFollowsGearAndCuts) {
    VehicleHandling h;
    Drivetrain d;
    d.Configure(&h);
    for (int i = 0; i < 30; ++i) d.Step(0.02f, 1, 300, true, false);
    float first = d.Step(0.02f, 1, 300, true, false);
    EXPECT_GT(first, 0);
    EXPECT_EQ(d.Step(0.02f, 1, 300, false, false), 0) << "engine off gives no drive";
    d.SetGear(Drivetrain::kReverse);
    EXPECT_TRUE(d.changingGear());
    EXPECT_EQ(d.Step(0.02f, 1, 0, true, false), 0) << "no drive while shifting";
    for (int i = 0; i < 20; ++i) d.Step(0.02f, 1, 0, true, false);
    EXPECT_LT(d.Step(0.02f, 1, 0, true, false), 0) << "reverse drives backward";
    EXPECT_EQ(d.gearText(), "R");
    d.SetGear(-5);
    EXPECT_EQ(d.gear(), Drivetrain::kReverse);
    d.SetGear(99);
    EXPECT_EQ(d.gear(), static_cast<int>(h.gears.size()));
    // Over the limiter the drive is cut.
    float overRev = h.maxRpm / d.Ratio() * 1.2f;
    for (int i = 0; i < 50; ++i) d.Step(0.02f, 1, overRev, true, false);
    EXPECT_EQ(d.Step(0.02f, 1, overRev, true, false), 0);
    EXPECT_LE(d.rpm(), h.maxRpm);
}

TEST(Drivetrain, ZeroMaxRpmNeverDividesByZero) {
    VehicleHandling h;
    h.maxRpm = 0;
    h.idleRpm = 0;
    Drivetrain d;
    d.Configure(&h);
    d.Step(0.02f, 1, 500, true, true);
    EXPECT_EQ(d.normalizedRpm(), 0);
    Drivetrain unconfigured;
    EXPECT_EQ(unconfigured.Step(0.02f, 1, 500, true, true), 0);
    EXPECT_EQ(unconfigured.normalizedRpm(), 0);
}
