// Driving scenarios on the flat test track, headless, through World::Tick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/vehicle/Cars.h"
#include "engine/vehicle/TestTrack.h"
#include "engine/vehicle/VehicleSettings.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

struct Case {
    const char* name;
    VehicleHandling (*make)();
};
const Case kCars[] = {
    {"hatchback", Hatchback}, {"saloon", Saloon}, {"sports", Sports}, {"police", Police}};

class Driving : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        World::Reset();
        VehicleSettings::Reset();
    }
    void TearDown() override {
        track_.reset();
        World::Reset();
    }
    VehicleController* Spawn(float kerbZ = 0.0f) {
        track_ = std::make_unique<TestTrack>(kerbZ);
        auto* car = track_->SpawnCar(GetParam().make(), Vector3::zero());
        car->StartEngine();
        Run(25, [](int) {});  // settle on the springs
        return car;
    }
    void Run(int steps, const std::function<void(int)>& each) {
        for (int i = 0; i < steps; ++i) {
            each(i);
            World::Get().Tick(kDt);
        }
    }
    static float Upright(VehicleController* car) {
        return Vector3::Dot(car->transform()->up(), Vector3::up());
    }
    // A rolling start at `kmh` along the car's heading.
    static void Launch(VehicleController* car, float kmh) {
        car->chassis()->SetVelocity(car->transform()->forward() * (kmh / 3.6f));
    }
    std::unique_ptr<TestTrack> track_;
};

TEST_P(Driving, ReachesTopSpeedWithinFivePercent) {
    auto* car = Spawn();
    float top = car->topSpeed();
    Launch(car, top * 0.85f);
    float peak = 0;
    Run(500, [&](int) {
        car->SetInputs(1, 0, 0);
        peak = std::max(peak, car->speed());
    });
    std::printf("[%s] top %.1f km/h, reached %.1f (peak %.1f), gear %s\n", GetParam().name, top,
                car->speed(), peak, car->gearText().c_str());
    EXPECT_NEAR(car->speed(), top, top * 0.05f);
    EXPECT_LE(peak, top * 1.05f);
    EXPECT_GE(car->currentGear(), 3) << "the automatic shifted up from the rolling start";
    EXPECT_EQ(car->direction(), 1);
}

TEST_P(Driving, StopsFromSixtyInAPlausibleDistance) {
    auto* car = Spawn();
    Launch(car, 60);
    Run(1, [&](int) { car->SetInputs(0, 0, 0); });  // the controller reads the launch speed
    ASSERT_GT(car->speed(), 55.0f);
    Vector3 start = car->transform()->position();
    int steps = 0;
    float distance = -1;
    // Brake until stopped, then let go of the pedal and hold the handbrake: a brake held at a
    // standstill would select reverse and drive backwards.
    Run(250, [&](int) {
        bool moving = distance < 0 && car->speed() > 0.5f;
        if (moving)
            ++steps;
        else if (distance < 0)
            distance = Vector3::Distance(start, car->transform()->position());
        car->SetInputs(0, moving ? 1.0f : 0.0f, 0, moving ? 0.0f : 1.0f);
    });
    float seconds = steps * kDt;
    std::printf("[%s] 60-0 km/h: %.1f m in %.2f s\n", GetParam().name, distance, seconds);
    EXPECT_GT(distance, 12.0f);  // no instant stop
    EXPECT_LT(distance, 28.0f);
    EXPECT_GT(seconds, 1.6f);
    EXPECT_LT(seconds, 3.5f);
    // It stays where it stopped: no creeping backwards in reverse.
    EXPECT_LT(car->speed(), 0.5f);
    EXPECT_NEAR(Vector3::Distance(start, car->transform()->position()), distance, 0.3f);
    EXPECT_GT(Upright(car), 0.98f);
}

TEST_P(Driving, HoldsASteadyCircle) {
    auto* car = Spawn();
    Launch(car, 30);
    std::vector<float> radii;
    Vector3 sumPos;
    Run(400, [&](int i) {
        car->SetInputs(car->speed() < 30 ? 0.5f : 0.0f, 0, 0.6f);
        if (i >= 200) sumPos += car->transform()->position();
    });
    // Second half: distance from the mean position should stay nearly constant.
    Vector3 centre = sumPos / 200.0f;
    float minR = 1e9f, maxR = 0;
    Run(100, [&](int) {
        car->SetInputs(car->speed() < 30 ? 0.5f : 0.0f, 0, 0.6f);
        Vector3 d = car->transform()->position() - centre;
        d.y = 0;
        minR = std::min(minR, d.magnitude());
        maxR = std::max(maxR, d.magnitude());
    });
    std::printf("[%s] circle radius %.1f..%.1f m at %.0f km/h\n", GetParam().name, minR, maxR,
                car->speed());
    EXPECT_GT(minR, 3.0f);
    EXPECT_LT(maxR - minR, 0.25f * maxR);
    EXPECT_GT(Upright(car), 0.95f);
}

TEST_P(Driving, TakesANinetyDegreeTurnAtSixtyWithoutRollingOver) {
    auto* car = Spawn();
    Launch(car, 60);
    float minUp = 1;
    Run(250, [&](int) {
        Vector3 f = car->transform()->forward();
        float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        car->SetInputs(0.3f, 0, heading < 85.0f ? 1.0f : 0.0f);
        minUp = std::min(minUp, Upright(car));
    });
    Vector3 f = car->transform()->forward();
    float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    std::printf("[%s] 90-degree turn: heading %.0f, lowest upright %.3f\n", GetParam().name,
                heading, minUp);
    EXPECT_GT(heading, 70.0f);  // it turned right
    EXPECT_GT(minUp, 0.9f);     // all four wheels stay under it
}

TEST_P(Driving, CrossesAKerbWithoutLaunching) {
    auto* car = Spawn(12.0f);
    Launch(car, 40);
    float maxY = 0, minUp = 1;
    float restY = car->transform()->position().y;
    Run(150, [&](int) {
        car->SetInputs(0.3f, 0, 0);
        maxY = std::max(maxY, car->transform()->position().y);
        minUp = std::min(minUp, Upright(car));
    });
    EXPECT_GT(car->transform()->position().z, 20.0f);  // it got over
    EXPECT_LT(maxY - restY, 0.45f);
    EXPECT_GT(minUp, 0.95f);
}

TEST_P(Driving, ReverseReportsMinusOneWithPositiveSpeed) {
    auto* car = Spawn();
    Run(100, [&](int) { car->SetInputs(0, 1, 0); });
    EXPECT_EQ(car->gearText(), "R");
    EXPECT_EQ(car->direction(), -1);
    EXPECT_GT(car->speed(), 5.0f);
    EXPECT_LT(car->transform()->position().z, -1.0f);
    // Throttle brakes the backward roll, then selects first gear again.
    Run(150, [&](int) { car->SetInputs(1, 0, 0); });
    EXPECT_EQ(car->direction(), 1);
    EXPECT_EQ(car->currentGear() >= 1, true);
}

INSTANTIATE_TEST_SUITE_P(Cars, Driving, ::testing::ValuesIn(kCars),
                         [](const auto& p) { return std::string(p.param.name); });

// The ground holds a car the same way kilometres out as at the origin (wheel rays against a
// huge box lose precision and miss; the track's plane does not).
TEST(TestTrackGround, CarsRestAlikeFarFromTheOrigin) {
    World::Reset();
    VehicleSettings::Reset();
    {
        TestTrack track;
        auto* nearCar = track.SpawnCar(Saloon(), Vector3::zero());
        auto* farCar = track.SpawnCar(Saloon(), Vector3(1800.0f, 0.0f, -2300.0f));
        for (int i = 0; i < 50; ++i) World::Get().Tick(kDt);
        for (auto* car : {nearCar, farCar})
            for (int w = 0; w < kWheelCount; ++w) {
                WheelHit hit;
                EXPECT_TRUE(car->GetGroundHit(static_cast<WheelRole>(w), hit)) << "wheel " << w;
                EXPECT_NEAR(hit.point.y, 0.0f, 0.005f);
            }
        EXPECT_NEAR(farCar->transform()->position().y, nearCar->transform()->position().y, 0.005f);
    }
    World::Reset();
}

// Same inputs, same poses: two full runs of 60 s game time in fresh worlds.
TEST(DrivingDeterminism, SameInputsGiveIdenticalPoses) {
    auto once = [] {
        World::Reset();
        VehicleSettings::Reset();
        auto track = std::make_unique<TestTrack>(30.0f);
        auto* car = track->SpawnCar(Sports(), Vector3::zero());
        car->StartEngine();
        for (int i = 0; i < 3000; ++i) {
            float t = static_cast<float>(i) * kDt;
            car->SetInputs(0.8f, i % 700 > 600 ? 1.0f : 0.0f, std::sin(t * 0.5f) * 0.7f);
            World::Get().Tick(kDt);
        }
        std::pair<Vector3, Quaternion> pose{car->transform()->position(),
                                            car->transform()->rotation()};
        track.reset();
        World::Reset();
        return pose;
    };
    auto a = once();
    auto b = once();
    std::printf("after 60 s: (%.2f, %.2f, %.2f)\n", a.first.x, a.first.y, a.first.z);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_GT(a.first.magnitude(), 50.0f);  // it actually drove
    EXPECT_NEAR(a.first.y, 0.65f, 0.3f);    // on its wheels, on the track
}

}  // namespace
