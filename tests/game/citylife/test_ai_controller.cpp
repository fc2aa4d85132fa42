// The AI driver's rules: brake zones, braking in turns, backing up when stuck, the speed limit,
// and a route that is missing.
#include <cmath>

#include "CityLifeFixture.h"
#include "engine/physics/Rigidbody.h"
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
        {false, 0, 60, 0.1f, 0, 0.9f},   // a wobble of the wheel at speed: no brake (it cuts
                                         // the drive), throttle held at inputInTurn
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

TEST_F(AICarTest, CornersOfTheRouteAskForASpeedAndBrakingStartsWhereItJustGetsThere) {
    AICarController* ai = MakeAI();
    struct Turn {
        float angle, kmh;
    } turns[] = {{10, 0}, {24, 0}, {45, 76}, {90, 38}, {180, 19}};
    for (const Turn& t : turns) EXPECT_NEAR(ai->CornerSpeedFor(t.angle), t.kmh, 0.01f) << t.angle;
    ai->limitSpeed = true;
    ai->maximumSpeed = 45;
    EXPECT_EQ(ai->CornerSpeedFor(45), 0) << "held below 76 anyway: nothing to brake for";
    EXPECT_NEAR(ai->CornerSpeedFor(90), 38, 0.01f);

    struct Approach {
        float speed, corner, distance;
        bool brake;
    } approaches[] = {
        {100, 38, 70, false},  // 100 km/h to 38 at 6 m/s² takes 55 m, plus a quarter second
        {100, 38, 60, true},  {60, 38, 25, false},
        {60, 38, 17, true},   {30, 38, 30, false},  // slower than the corner asks
        {30, 38, 10, true},  // close to the corner: it keeps to the corner speed
        {100, 0, 5, false},  // no corner
    };
    for (const Approach& a : approaches)
        EXPECT_EQ(AICarController::BrakeForCorner(a.speed, a.corner, a.distance), a.brake)
            << a.speed << " km/h, " << a.distance << " m before a " << a.corner << " corner";

    // A corner works as a brake zone of its speed; with a real zone too, the slower one wins.
    ai->desiredVelocity = {0, 0, 1};
    ai->cornerSpeed = 38;
    ai->Navigate(76, false, 0.02f);
    EXPECT_FLOAT_EQ(ai->brakeInput, 1);
    EXPECT_FLOAT_EQ(ai->gasInput, 0);
    ai->inBrakeZone = true;
    ai->maximumSpeedInBrakeZone = 60;
    ai->Navigate(19, false, 0.02f);
    EXPECT_FLOAT_EQ(ai->gasInput, 0.5f);
}

// Through the world, with a car of the vehicle controller that has no wheels (it does not move).
class AIDrivingTest : public AICarTest {
protected:
    AICarController* MakeDriver(engine::Vector3 at, std::vector<engine::Vector3> points) {
        auto* go = engine::GameObject::Create("AI");
        go->SetActive(false);
        auto* car = go->AddComponent<engine::VehicleController>();
        car->canControl = true;
        go->AddComponent<engine::Rigidbody>();
        auto* ai = go->AddComponent<AICarController>();
        auto* route = engine::GameObject::Create("Route")->AddComponent<WaypointsContainer>();
        for (engine::Vector3 p : points) {
            auto* t = engine::GameObject::Create("Point")->transform();
            t->SetPosition(p);
            route->waypoints.emplace_back(t);
        }
        route->passDistance = 1;
        ai->waypointsContainer.Reset(route);
        go->transform()->SetPosition(at);
        go->SetActive(true);
        return ai;
    }
};

TEST_F(AIDrivingTest, ALaneOffsetKeepsTheCarRightOfTheRouteLine) {
    AICarController* ai = MakeDriver({0, 0, 0}, {{0, 0, -10}, {0, 0, 40}});
    ai->currentWaypoint = 1;
    ai->laneOffset = 3;
    Frames(2);
    // Heading +z, the right is +x: it aims 3 m right of the point 40 m ahead.
    EXPECT_NEAR(ai->desiredVelocity.x, 3.0f / std::sqrt(3.0f * 3.0f + 40.0f * 40.0f), 0.01f);
    ai->laneOffset = -3;
    Frames(2);
    EXPECT_LT(ai->desiredVelocity.x, -0.05f);
}

TEST_F(AIDrivingTest, AHeldCarWaitsOnItsHandbrakeThenDrives) {
    AICarController* ai = MakeDriver({0, 0, 0}, {{0, 0, -10}, {0, 0, 40}});
    ai->currentWaypoint = 1;
    auto* car = ai->GetComponent<engine::VehicleController>();
    ai->holdFor = 0.5f;
    Frames(10);
    EXPECT_EQ(car->handbrakeInput(), 1);
    EXPECT_EQ(car->throttleInput(), 0);
    EXPECT_EQ(ai->resetTime, 0) << "held is not stuck";
    Frames(20);
    EXPECT_EQ(car->handbrakeInput(), 0);
    EXPECT_EQ(car->throttleInput(), 1) << "pulling away at full throttle";
}

TEST_F(AIDrivingTest, ACarMakingNoHeadwayIsPutBackOnTheRoute) {
    // Wedged off to the side of its route, it never gets nearer its point.
    AICarController* ai = MakeDriver({20, 0, 25}, {{0, 0, 0}, {0, 0, 50}, {50, 0, 50}});
    ai->currentWaypoint = 1;
    Seconds(AICarController::kRecoverAfter - 1);
    EXPECT_EQ(ai->recoveries, 0) << "backing up and trying again comes first";
    Seconds(1.5f);
    EXPECT_EQ(ai->recoveries, 1);
    const engine::Vector3 at = ai->transform()->position();
    EXPECT_NEAR(at.x, 0, 0.01f);
    EXPECT_NEAR(at.z, 3, 0.01f) << "just past the point it last passed";
    EXPECT_NEAR(ai->transform()->forward().z, 1, 0.01f) << "facing the point it drives for";
    EXPECT_FALSE(ai->reversing);
}

}  // namespace
}  // namespace game::test
