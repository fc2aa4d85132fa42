// The AI driver's rules: brake zones, braking in turns, backing up when stuck, the speed limit,
// and a route that is missing.
#include <cmath>

#include "CityLifeFixture.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/AICarController.h"
#include "game/citylife/AIWaypoints.h"

namespace game::test {
namespace {

class AICarTest : public CityLifeTest {
protected:
    AICarController* MakeAI() {
        auto* go = engine::GameObject::Create("AI Car");
        go->SetActive(false);  // set up before it wakes
        auto* ai = go->AddComponent<AICarController>();
        auto* route = engine::GameObject::Create("Route")->AddComponent<WaypointsContainer>();
        route->waypoints.emplace_back(engine::GameObject::Create("Point")->transform());
        ai->waypointsContainer.Reset(route);
        go->SetActive(true);
        return ai;
    }
};

TEST_F(AICarTest, BrakeZonesAndTurnsSetBrakeAndThrottle) {
    AICarController* ai = MakeAI();
    struct Case {
        bool inZone;
        float zoneSpeed, speed, steer;  // steer: the sideways part of the way to go
        float brake, gas;
    } cases[] = {
        {true, 40, 60, 0, 0.5f, 0},  // too fast for the zone: brake by the excess, no throttle
        {true, 40, 20, 0, 0, 0.5f},  // below it: throttle for the rest
        {true, 40, 40, 0, 0, 0},
        {true, 0, 30, 0, 1, 0},  // a stop zone: full brake, never NaN
        {true, 0, 0, 0, 1, 0},
        {false, 0, 30, 1, 0.85f, 0.9f},  // full steering at speed: brake in the turn
        {false, 0, 20, 1, 0, 0.9f},      // slower: no brake, throttle held at inputInTurn
        {false, 0, 5, 0, 0, 1},          // pulling away: full throttle
    };
    for (const Case& c : cases) {
        ai->inBrakeZone = c.inZone;
        ai->maximumSpeedInBrakeZone = c.zoneSpeed;
        ai->desiredVelocity = engine::Vector3{c.steer, 0, 1 - c.steer}.normalized();
        if (c.steer == 1) ai->desiredVelocity = {1, 0, 0};
        ai->Navigate(c.speed, false, 0.02f);
        EXPECT_TRUE(std::isfinite(ai->brakeInput) && std::isfinite(ai->gasInput));
        EXPECT_NEAR(ai->brakeInput, c.brake, 1e-5f) << "zone " << c.zoneSpeed << " at " << c.speed;
        EXPECT_NEAR(ai->gasInput, c.gas, 1e-5f) << "zone " << c.zoneSpeed << " at " << c.speed;
    }
}

TEST_F(AICarTest, AStuckCarBacksUpAfterTwoSecondsAndDrivesOnAfterFour) {
    AICarController* ai = MakeAI();
    const float dt = 0.02f;
    float t = 0;
    while (!ai->reversing && t < 10) {
        ai->StuckCheck(0, 0, dt);
        t += dt;
    }
    EXPECT_NEAR(t, 2.0f, 0.03f);
    // Backing up (even at some speed) keeps the clock running.
    while (ai->reversing && t < 10) {
        ai->StuckCheck(8, -2, dt);
        t += dt;
    }
    EXPECT_NEAR(t, 4.0f, 0.03f);
    EXPECT_EQ(ai->resetTime, 0);
    // Reversing, the controller backs up on its brake input and the throttle stays shut.
    ai->reversing = true;
    ai->gasInput = 0.7f;
    ai->Feed(3, dt);
    EXPECT_EQ(ai->throttleOut(), 0);
    EXPECT_FLOAT_EQ(ai->brakeOut(), 0.7f);
}

TEST_F(AICarTest, LimitSpeedThrottlesFullUpToNinetyPercentAndNoneAtTheMaximum) {
    AICarController* ai = MakeAI();
    ai->limitSpeed = true;
    ai->maximumSpeed = 100;
    ai->gasInput = 1;
    struct Case {
        float speed, throttle;
    } cases[] = {{0, 1}, {90, 1}, {95, 0.5f}, {100, 0}, {130, 0}};
    for (const Case& c : cases) {
        ai->Feed(c.speed, 0.02f);
        EXPECT_NEAR(ai->throttleOut(), c.throttle, 1e-5f) << c.speed;
    }
    ai->maximumSpeed = 0;
    ai->Feed(10, 0.02f);
    EXPECT_EQ(ai->throttleOut(), 0) << "a zero limit holds the car, never NaN";
}

TEST_F(AICarTest, AMissingOrEmptyRouteIsLoggedAndTheDriverStops) {
    struct Case {
        bool route, points;
        const char* error;
    } cases[] = {{false, false, "Waypoints Container Couldn't Found!"},
                 {true, false, "Waypoints Container Doesn't Have Any Waypoints!"}};
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create("AI");
        go->SetActive(false);
        auto* ai = go->AddComponent<AICarController>();
        auto* car = go->AddComponent<engine::VehicleController>();
        car->canControl = true;
        if (c.route)
            ai->waypointsContainer.Reset(
                engine::GameObject::Create("Empty")->AddComponent<WaypointsContainer>());
        else
            ai->waypointsContainer.Reset(nullptr);
        go->SetActive(true);
        if (!c.route) ai->waypointsContainer.Reset(nullptr);
        log.Clear();
        Frames(2);
        EXPECT_TRUE(log.Contains(c.error)) << c.error;
        EXPECT_FALSE(ai->enabled());
        engine::DestroyImmediate(go);
        engine::DestroyImmediate(engine::GameObject::Find("Empty"));
    }
}

}  // namespace
}  // namespace game::test
