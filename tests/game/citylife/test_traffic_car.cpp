// Traffic cars: speed from steering and obstacles, honks and knock-outs, the road graph.
#include <array>
#include <cmath>
#include <vector>

#include "CityLifeFixture.h"
#include "engine/physics/Collider.h"
#include "game/citylife/TrafficCar.h"
#include "game/citylife/TrafficRoadPoint.h"
#include "game/core/GlobalEvents.h"

namespace game::test {
namespace {

class TrafficCarTest : public CityLifeTest {
protected:
    TrafficCar* MakeCar() {
        auto* go = engine::GameObject::Create("Traffic Car");
        return go->AddComponent<TrafficCar>();
    }
};

TEST_F(TrafficCarTest, SteeringAndObstaclesSetTheSpeedAimedFor) {
    TrafficCar* car = MakeCar();
    car->maxCarSpeed = 8;
    car->rayWidth = 10;
    struct Case {
        float steering, obstacleAt;  // obstacleAt < 0: nothing ahead
        float target;
    } cases[] = {
        {0, -1, 8},                // straight on: full speed
        {35, -1, 2},               // full lock either way: dot 0.5, a quarter of the speed
        {-35, -1, 2}, {0, 10, 8},  // at the far end of the ray: no slow-down
        {0, 5, 4},                 // half-way: half the speed off
        {0, 0, 0},                 // at the bumper: standing
        {35, 5, 0},                // slow-down larger than the speed: held at 0, never negative
    };
    for (const Case& c : cases) {
        car->steeringAngle = c.steering;
        car->dot = (2 * car->maxSteerAngle - std::fabs(c.steering)) / (2 * car->maxSteerAngle);
        car->stoppingSpeed =
            c.obstacleAt < 0 ? 0 : car->maxCarSpeed * (1 - c.obstacleAt / car->rayWidth);
        EXPECT_FLOAT_EQ(car->TargetSpeed(), c.target)
            << "steering " << c.steering << ", obstacle at " << c.obstacleAt;
    }
    car->maxCarSpeed = 0;
    EXPECT_EQ(car->speed(), 0) << "no division by a zero top speed";
    EXPECT_EQ(car->TargetSpeed(), 0);
}

// Through the physics world: a wall ahead in the lane slows the car the more the nearer it is.
TEST_F(TrafficCarTest, AnObstacleAheadSlowsTheCarMoreTheNearerItIs) {
    TrafficCar* car = MakeCar();
    car->maxCarSpeed = 8;
    car->rayWidth = 10;
    car->collisionMask.value = 1;  // "Default"
    auto* wall = engine::GameObject::Create("Wall");
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->size = {4, 2, 1};
    box->FieldsChanged();
    struct Case {
        float gap;  // from the car's nose to the wall's face
        float stopping;
    } cases[] = {{7.5f, 2}, {2.5f, 6}, {12, 0}};
    for (const Case& c : cases) {
        // The nose is 2 m ahead of a car without a body of its own.
        wall->transform()->SetPosition({0, 0, 2 + c.gap + 0.5f});
        Frames(20);
        EXPECT_NEAR(car->stoppingSpeed, c.stopping, 0.05f) << "wall " << c.gap << " m ahead";
    }
}

TEST_F(TrafficCarTest, ARoadPointReachedOrMissingLeavesTheWheelStraightAndNoNaN) {
    TrafficCar* car = MakeCar();
    auto* here = engine::GameObject::Create("Here")->AddComponent<TrafficRoadPoint>();
    car->updateDestinationDistance = -1;  // never counts as reached: it stays the destination
    car->CurrentRoadPoint.Reset(here);    // exactly where the car stands: no direction to it
    car->steeringAngle = 20;
    Frames(150);
    EXPECT_TRUE(std::isfinite(car->steeringAngle) && std::isfinite(car->dot));
    EXPECT_NEAR(car->steeringAngle, 0, 0.01f) << "the wheel comes back straight";
    // Off to the right: it steers right (negative, as the wheels turn) up to full lock.
    here->transform()->SetPosition({30, 0, 1});
    Frames(100);
    EXPECT_NEAR(car->steeringAngle, -car->maxSteerAngle, 0.5f);
    car->CurrentRoadPoint.Reset(nullptr);
    Frames(50);
    EXPECT_TRUE(std::isfinite(car->steeringAngle));
    EXPECT_FALSE(std::isnan(car->TargetSpeed()));
}

TEST_F(TrafficCarTest, ReusedCarsGetTheTemplateSpeedPlusAFreshVariation) {
    TrafficCar* car = MakeCar();
    const float base = car->templateSpeed();
    for (int i = 0; i < 200; ++i) {
        car->SetSpeedVariation(engine::Random::Range(-1.0f, 1.0f));
        ASSERT_GE(car->maxCarSpeed, base - 1);
        ASSERT_LE(car->maxCarSpeed, base + 1);
    }
    car->SetSpeedVariation(-100);
    EXPECT_GT(car->maxCarSpeed, 0) << "never standing still for good";
}

TEST_F(TrafficCarTest, BumpsHonkAndHardCrashesKnockOutForTwentySeconds) {
    TrafficCar* car = MakeCar();
    int destroyed = 0;
    engine::GameObject* destroyedCar = nullptr;
    auto* listener = engine::GameObject::Create("Listener");
    GlobalEvents::onTrafficCarDestroyed.Add(engine::DelegateKey::Tag(this, 1),
                                            [&](engine::GameObject* c, engine::GameObject*) {
                                                ++destroyed;
                                                destroyedCar = c;
                                            });
    Frames(2);
    car->OnImpact(400, nullptr);
    Seconds(0.1f);
    EXPECT_EQ(car->honks, 0) << "below the horn's impulse";
    car->OnImpact(600, nullptr);
    Seconds(5);
    EXPECT_EQ(car->honks, 1);
    EXPECT_FALSE(car->IsCarDestroyed);
    EXPECT_EQ(destroyed, 0);

    car->OnImpact(4500, listener);
    Seconds(0.1f);
    EXPECT_TRUE(car->IsCarDestroyed);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(destroyedCar, car->gameObject());
    EXPECT_EQ(car->honks, 2) << "a destroying crash honks too";
    EXPECT_EQ(car->TargetSpeed(), 0) << "knocked out: it stops";
    Seconds(19.5f);
    EXPECT_TRUE(car->IsCarDestroyed);
    Seconds(0.6f);
    EXPECT_FALSE(car->IsCarDestroyed) << "back in service 20 s after the crash";
    EXPECT_EQ(destroyed, 1) << "the event once per crash";
    GlobalEvents::onTrafficCarDestroyed.Remove(engine::DelegateKey::Tag(this, 1));
}

TEST_F(TrafficCarTest, ASecondCrashWhileKnockedOutStartsANewWait) {
    TrafficCar* car = MakeCar();
    Frames(2);
    car->OnImpact(5000, nullptr);
    Seconds(15);
    car->OnImpact(5000, nullptr);
    Seconds(10);
    EXPECT_TRUE(car->IsCarDestroyed) << "20 s from the second crash, not the first";
    Seconds(10.5f);
    EXPECT_FALSE(car->IsCarDestroyed);
}

TEST_F(TrafficCarTest, NextPointIsChosenUniformlyAmongTheLiveChoices) {
    auto point = [](const char* name) {
        return engine::GameObject::Create(name)->AddComponent<TrafficRoadPoint>();
    };
    TrafficRoadPoint* from = point("From");
    EXPECT_EQ(from->GetNextPoint(), nullptr) << "no choice: nowhere to go";
    std::array<TrafficRoadPoint*, 3> to{point("A"), point("B"), point("C")};
    for (auto* p : to) from->nextPoints.emplace_back(p);
    std::array<int, 3> picked{};
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        TrafficRoadPoint* next = from->GetNextPoint();
        for (int k = 0; k < 3; ++k)
            if (next == to[k]) ++picked[k];
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(picked[k] / double(draws), 1.0 / 3, 0.04) << k;
    engine::DestroyImmediate(to[1]->gameObject());
    for (int i = 0; i < 100; ++i) ASSERT_NE(from->GetNextPoint(), nullptr);
    EXPECT_NE(from->trigger(), nullptr);
    EXPECT_TRUE(from->trigger()->isTrigger);
}

}  // namespace
}  // namespace game::test
