// Who goes first at a junction: the rule on its own (two and four cars meeting, turns, waits that
// break a standstill), then traffic cars holding at a stop line and signalling their turn.
#include <array>
#include <vector>

#include "CityLifeFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/TrafficCar.h"
#include "game/citylife/TrafficController.h"
#include "game/citylife/TrafficRoadPoint.h"
#include "game/citylife/TrafficYield.h"

namespace game::test {
namespace {

using engine::Vector3;

// A junction at the origin: stop lines 9 m out, right-hand lanes 1.9 m off the centre line.
Vector3 RightOf(Vector3 h) {
    return {h.z, 0, -h.x};
}
JunctionCar Arrive(Vector3 heading, JunctionTurn turn, float toEntry, int serial) {
    JunctionCar c;
    const Vector3 r = RightOf(heading);
    c.heading = heading;
    c.entry = heading * -9.0f + r * 1.9f;
    switch (turn) {
        case JunctionTurn::Straight:
            c.exit = heading * 9.0f + r * 1.9f;
            break;
        case JunctionTurn::Right:
            c.exit = r * 9.0f - heading * 1.9f;
            break;
        case JunctionTurn::Left:
            c.exit = r * -9.0f + heading * 1.9f;
            break;
    }
    c.toEntry = toEntry;
    c.speed = toEntry > 1 ? 6.0f : 0.0f;
    c.serial = serial;
    return c;
}

const Vector3 kNorth{0, 0, 1}, kSouth{0, 0, -1}, kEast{1, 0, 0}, kWest{-1, 0, 0};

TEST(TrafficYield, TurnsAreReadFromWhereTheCarLeaves) {
    for (Vector3 h : {kNorth, kEast, kSouth, kWest})
        for (JunctionTurn t : {JunctionTurn::Straight, JunctionTurn::Right, JunctionTurn::Left}) {
            JunctionCar c = Arrive(h, t, 5, 1);
            EXPECT_EQ(yield::TurnOf(c.entry, c.exit, c.heading), t);
        }
}

TEST(TrafficYield, TwoCarsMeetingTheOneWithTheOtherOnItsRightWaits) {
    // Heading north, a car coming from the east (heading west) is on its right.
    struct Case {
        const char* what;
        JunctionCar a, b;
        bool aWaits, bWaits;
    } cases[] = {
        {"both straight across", Arrive(kNorth, JunctionTurn::Straight, 4, 1),
         Arrive(kWest, JunctionTurn::Straight, 4, 2), true, false},
        {"a right turn keeps clear of the car from the right",
         Arrive(kNorth, JunctionTurn::Right, 4, 1), Arrive(kWest, JunctionTurn::Straight, 4, 2),
         false, false},
        {"a right turn into the lane of a car from the left meets it",
         Arrive(kNorth, JunctionTurn::Right, 4, 1), Arrive(kEast, JunctionTurn::Straight, 4, 2),
         false, true},
        {"opposite ways straight on never cross", Arrive(kNorth, JunctionTurn::Straight, 4, 1),
         Arrive(kSouth, JunctionTurn::Straight, 4, 2), false, false},
        {"a left turn waits for the oncoming car", Arrive(kNorth, JunctionTurn::Left, 4, 1),
         Arrive(kSouth, JunctionTurn::Straight, 4, 2), true, false},
        {"two oncoming left turns pass each other", Arrive(kNorth, JunctionTurn::Left, 4, 1),
         Arrive(kSouth, JunctionTurn::Left, 4, 2), false, false},
        {"a car from the right still far off does not hold anyone",
         Arrive(kNorth, JunctionTurn::Straight, 4, 1), Arrive(kWest, JunctionTurn::Straight, 40, 2),
         false, false},
    };
    for (const Case& c : cases) {
        std::array<JunctionCar, 2> both{c.a, c.b};
        EXPECT_EQ(yield::MustYield(c.a, both), c.aWaits) << c.what;
        EXPECT_EQ(yield::MustYield(c.b, both), c.bWaits) << c.what;
    }
}

TEST(TrafficYield, ACarAlreadyCrossingHoldsEveryPathItCrossesUntilTheWaitGrowsLong) {
    JunctionCar across = Arrive(kEast, JunctionTurn::Straight, 0, 2);  // from the left
    across.crossing = true;
    across.speed = 5;
    JunctionCar me = Arrive(kNorth, JunctionTurn::Straight, 2, 1);
    std::array<JunctionCar, 2> both{me, across};
    EXPECT_TRUE(yield::MustYield(me, both)) << "right of way does not drive through a car";
    me.waited = yield::kGiveUpWait + 1;
    both[0] = me;
    EXPECT_TRUE(yield::MustYield(me, both)) << "a car still moving across is waited for";
    both[1].speed = 0;  // standing in the junction: the rays deal with it
    EXPECT_FALSE(yield::MustYield(me, both));
    both[1].knockedOut = true;
    me.waited = 0;
    EXPECT_FALSE(yield::MustYield(me, both)) << "a wreck is not waited for";
}

TEST(TrafficYield, FourCarsMeetingAllGetThroughOneConflictAtATime) {
    // Everyone straight on, everyone with a car on the right: a standstill the waits break.
    std::vector<JunctionCar> cars = {
        Arrive(kNorth, JunctionTurn::Straight, 2, 1), Arrive(kWest, JunctionTurn::Straight, 2, 2),
        Arrive(kSouth, JunctionTurn::Straight, 2, 3), Arrive(kEast, JunctionTurn::Straight, 2, 4)};
    for (const JunctionCar& c : cars) EXPECT_TRUE(yield::MustYield(c, cars)) << c.serial;
    // Cars that arrived first have waited longest.
    for (size_t i = 0; i < cars.size(); ++i) cars[i].waited = 0.1f * static_cast<float>(3 - i);
    const float dt = 0.1f, crossTime = 2.0f;
    std::vector<float> crossedFor(cars.size(), -1);  // -1 not yet, else seconds crossing
    std::vector<int> order;
    for (float t = 0; t < 30 && order.size() < cars.size(); t += dt) {
        std::vector<bool> go(cars.size());
        for (size_t i = 0; i < cars.size(); ++i)
            go[i] = crossedFor[i] < 0 && !yield::MustYield(cars[i], cars);
        for (size_t i = 0; i < cars.size(); ++i) {
            JunctionCar& c = cars[i];
            if (crossedFor[i] >= 0) {
                crossedFor[i] += dt;
                if (crossedFor[i] > crossTime) c.entry = {1000, 0, 1000};  // gone
                continue;
            }
            if (go[i]) {
                c.crossing = true;
                c.waiting = false;
                c.speed = 5;
                crossedFor[i] = 0;
                order.push_back(c.serial);
            } else {
                c.waiting = true;
                c.waited += dt;
            }
        }
        // Never two cars on crossing paths in the junction at once.
        auto inside = [&](size_t i) { return crossedFor[i] >= 0 && crossedFor[i] <= crossTime; };
        for (size_t i = 0; i < cars.size(); ++i)
            for (size_t j = i + 1; j < cars.size(); ++j) {
                if (!inside(i) || !inside(j)) continue;
                EXPECT_FALSE(yield::PathsCross(cars[i], cars[j]))
                    << cars[i].serial << " and " << cars[j].serial << " at " << t;
            }
    }
    ASSERT_EQ(order.size(), cars.size()) << "no car waits for ever";
    EXPECT_EQ(order.front(), 1) << "the longest wait goes first";
}

// Traffic cars on a road graph: the one with a car on its right holds at its stop line (it does
// not pass the line however close it stands), and signals the turn it chose.
class TrafficAtJunctionTest : public CityLifeTest {
protected:
    TrafficRoadPoint* Point(const char* name, Vector3 at, bool junction = false) {
        auto* p = engine::GameObject::Create(name)->AddComponent<TrafficRoadPoint>();
        p->transform()->SetPosition(at);
        p->junction = junction;
        return p;
    }
    TrafficCar* Car(Vector3 at, Vector3 heading, TrafficRoadPoint* toward) {
        auto* go = engine::GameObject::Create("Traffic Car");
        go->SetActive(false);
        go->AddComponent<engine::VehicleController>();
        auto* car = go->AddComponent<TrafficCar>();
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quaternion::LookRotation(heading));
        go->SetActive(true);
        car->CurrentRoadPoint.Reset(toward);
        return car;
    }
};

TEST_F(TrafficAtJunctionTest, TheCarWithTheOtherOnItsRightHoldsAtTheLineAndSignals) {
    // Northbound: stop line (1.9, -9), straight on to (1.9, 9) or right to (9, -1.9).
    TrafficRoadPoint* northRight = Point("North Right", {9, 0, -1.9f});
    TrafficRoadPoint* northLine = Point("North Line", {1.9f, 0, -9}, true);
    northLine->nextPoints = {engine::Ref<TrafficRoadPoint>(northRight)};
    // Westbound from the east: stop line (9, 1.9), straight on to (-9, 1.9).
    TrafficRoadPoint* westOn = Point("West On", {-9, 0, 1.9f});
    TrafficRoadPoint* westLine = Point("West Line", {9, 0, 1.9f}, true);
    westLine->nextPoints = {engine::Ref<TrafficRoadPoint>(westOn)};
    TrafficCar* north = Car({1.9f, 0.7f, -14}, kNorth, northLine);
    TrafficCar* west = Car({12, 0.7f, 1.9f}, kWest, westLine);
    north->updateDestinationDistance = west->updateDestinationDistance = 4;
    Frames(5);
    EXPECT_EQ(north->exitPoint(), northRight) << "the way on is chosen before the line";
    EXPECT_EQ(north->GetComponent<engine::VehicleController>()->indicators(),
              engine::Indicators::Right);
    EXPECT_EQ(west->GetComponent<engine::VehicleController>()->indicators(),
              engine::Indicators::Off);
    // A right turn keeps clear of the westbound car: nobody waits.
    EXPECT_FALSE(north->yielding);
    EXPECT_FALSE(west->yielding);

    // Now straight on across the westbound car's path: the northbound car holds.
    TrafficRoadPoint* northOn = Point("North On", {1.9f, 0, 9});
    northLine->nextPoints = {engine::Ref<TrafficRoadPoint>(northOn)};
    north->CurrentRoadPoint.Reset(westOn);  // elsewhere for a step: the way on is chosen afresh
    Frames(1);
    north->CurrentRoadPoint.Reset(northLine);
    Frames(5);
    north->transform()->SetPosition({1.9f, 0.7f, -11});  // well within reach of the line
    Frames(30);
    EXPECT_EQ(north->exitPoint(), northOn);
    EXPECT_TRUE(north->yielding);
    EXPECT_FALSE(west->yielding);
    EXPECT_EQ(north->CurrentRoadPoint.Get(), northLine) << "held at the line, not past it";
    EXPECT_GT(north->waited, 0.5f);
    EXPECT_EQ(west->CurrentRoadPoint.Get(), westOn) << "the car from the right went on";
    EXPECT_TRUE(west->junctionState().crossing);
    // Once the crossing car is clear of its exit, the held one goes.
    TrafficRoadPoint* westFar = Point("West Far", {-60, 0, 1.9f});
    westOn->nextPoints = {engine::Ref<TrafficRoadPoint>(westFar)};
    west->transform()->SetPosition({-8, 0.7f, 1.9f});  // at its exit: still in the way
    Frames(25);
    EXPECT_EQ(west->CurrentRoadPoint.Get(), westFar);
    EXPECT_TRUE(north->yielding);
    west->transform()->SetPosition({-20, 0.7f, 1.9f});
    Frames(25);
    EXPECT_FALSE(north->yielding);
    EXPECT_EQ(north->CurrentRoadPoint.Get(), northOn);
}

TEST_F(TrafficAtJunctionTest, AWreckThatDoesNotGetGoingAgainIsClearedFromTheLane) {
    // A standing car 6 m ahead of another in its lane, knocked out; neither has wheels, so the
    // wreck never drives on, even once back in service 20 s later.
    TrafficRoadPoint* far = Point("Far", {0, 0, 200});
    TrafficCar* behind = Car({0, 0.7f, 0}, kNorth, far);
    TrafficCar* wreck = Car({0, 0.7f, 6}, kNorth, far);
    auto* body = wreck->gameObject()->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    auto* box = wreck->gameObject()->AddComponent<engine::BoxCollider>();
    box->size = {2, 1.5f, 4};
    box->FieldsChanged();
    behind->collisionMask.value = 1;  // "Default", the wreck's layer
    behind->rayWidth = 14;
    wreck->OnImpact(TrafficCar::IMPULSE_TO_DESTROY + 1, nullptr);
    Seconds(TrafficCar::TIME_TO_RESET_CAR + 5);
    EXPECT_TRUE(wreck->gameObject()->activeSelf()) << "a fresh wreck gets its chance to go on";
    EXPECT_FALSE(wreck->IsCarDestroyed) << "back in service after 20 s";
    EXPECT_GT(behind->stoppingSpeed, 0) << "the car behind sees it";
    Seconds(TrafficCar::kRecycleBlocker + 1);
    EXPECT_FALSE(wreck->gameObject()->activeSelf()) << "stuck for good: back to the pool";
    EXPECT_TRUE(behind->gameObject()->activeSelf());
}

TEST_F(TrafficAtJunctionTest, HeadlightsFollowTheControllersSignalAndAWreckShowsItsHazards) {
    auto* controller = engine::GameObject::Create("Traffic")->AddComponent<TrafficController>();
    TrafficCar* car = Car({0, 0.7f, 0}, kNorth, nullptr);
    TrafficRoadPoint* at = Point("Placed At", {0, 0, 0});
    controller->entitys.push_back({engine::Ref<engine::Collider>(at->trigger()),
                                   engine::Ref<engine::GameObject>(car->gameObject())});
    auto* vehicle = car->GetComponent<engine::VehicleController>();
    Frames(2);
    EXPECT_FALSE(vehicle->signals().lowBeamHeadlightsOn);
    controller->SetLightsOn(true);
    Frames(2);
    EXPECT_TRUE(vehicle->signals().lowBeamHeadlightsOn) << "night: lamps on";
    controller->SetLightsOn(false);
    Frames(2);
    EXPECT_FALSE(vehicle->signals().lowBeamHeadlightsOn);
    car->OnImpact(TrafficCar::IMPULSE_TO_DESTROY + 1, nullptr);
    Frames(2);
    EXPECT_EQ(vehicle->indicators(), engine::Indicators::All);
}

}  // namespace
}  // namespace game::test
