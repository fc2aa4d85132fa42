// The pump fills the player's current car in 0.3 s steps, raises the refuel event once for a
// full tank, and ignores anything in the pump area that is not the current car.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/service/GasStation.h"

namespace {

using game::GasStation;

class GasStationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        car = engine::GameObject::Create("Car");
        traffic = engine::GameObject::Create("Traffic");
        walker = engine::GameObject::Create("Walker");
        game::ServiceWorld::currentCar = [this] { return car; };
        game::ServiceWorld::fuelOf = [this](engine::GameObject& c) -> game::FuelTank {
            if (&c != car) return {};
            return {[this] { return level; }, [this](float add) { level += add; }};
        };
        game::GlobalEvents::onRefuelCarInGasStation.Add(engine::DelegateKey::Tag(this, 1),
                                                        [this] { ++full; });
        station = engine::GameObject::Create("Pump")->AddComponent<GasStation>();
        station->onRefuellingStateChanged.AddListener([this](bool s) { states.push_back(s); });
    }
    void TearDown() override {
        game::GlobalEvents::onRefuelCarInGasStation.Remove(engine::DelegateKey::Tag(this, 1));
        game::ServiceWorld::currentCar = nullptr;
        game::ServiceWorld::fuelOf = nullptr;
        engine::World::Reset();
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            engine::World::Get().Tick(0.02f);
    }
    engine::Collider* ColliderOn(engine::GameObject* owner, const char* name) {
        return engine::GameObject::Create(name, owner->transform())
            ->AddComponent<engine::BoxCollider>();
    }

    engine::GameObject *car = nullptr, *traffic = nullptr, *walker = nullptr;
    GasStation* station = nullptr;
    float level = 0.5f;
    int full = 0;
    std::vector<bool> states;
};

TEST_F(GasStationTest, FillsInStepsAndReportsAFullTankOnce) {
    station->OnCarInPlace(true);
    station->OnCarInPlace(true);  // a second report changes nothing
    Run(0.65f);
    EXPECT_NEAR(level, 1.1f, 1e-5f);  // the last step is not clamped
    EXPECT_EQ(full, 1);
    Run(1);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(states, (std::vector<bool>{true}));
}

TEST_F(GasStationTest, ATankThatKeepsBelowFullWhileTheEngineRunsStillEndsTheFilling) {
    // As a car's tank does with its engine running: never above 1, and a little burnt at once.
    game::ServiceWorld::fuelOf = [this](engine::GameObject&) -> game::FuelTank {
        return {[this] { return level; },
                [this](float add) { level = std::min(1.0f, level + add) - 1e-4f; }};
    };
    station->OnCarInPlace(true);
    Run(0.65f);
    EXPECT_EQ(full, 1);
    const float after = level;
    Run(1);
    EXPECT_FLOAT_EQ(level, after);  // no more steps once full
    EXPECT_EQ(full, 1);
}

TEST_F(GasStationTest, LeavingAfterOneStepKeepsTheFuelAndRaisesNothing) {
    station->OnCarInPlace(true);
    Run(0.1f);
    station->OnCarInPlace(false);
    Run(1);
    EXPECT_NEAR(level, 0.8f, 1e-5f);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(GasStationTest, FullTankRaisesTheEventAfterOneFrame) {
    level = 1;
    station->OnCarInPlace(true);
    Run(0.04f);
    EXPECT_EQ(full, 1);
    EXPECT_FLOAT_EQ(level, 1);
}

TEST_F(GasStationTest, OnlyTheCurrentCarsCollidersCountEachOnItsOwn) {
    engine::Collider* trafficBody = ColliderOn(traffic, "Body");
    engine::Collider* feet = ColliderOn(walker, "Feet");
    station->OnTriggerEnter(*trafficBody);
    station->OnTriggerEnter(*feet);
    Run(0.5f);
    EXPECT_FALSE(station->CarInPlace());
    EXPECT_FLOAT_EQ(level, 0.5f);

    engine::Collider* body = ColliderOn(car, "Body");
    engine::Collider* wheel = ColliderOn(car, "Wheel");
    station->OnTriggerEnter(*body);
    station->OnTriggerEnter(*wheel);
    EXPECT_TRUE(station->CarInPlace());
    station->OnTriggerExit(*body);
    EXPECT_TRUE(station->CarInPlace());  // the wheel is still at the pump
    station->OnTriggerExit(*trafficBody);
    EXPECT_TRUE(station->CarInPlace());
    station->OnTriggerExit(*wheel);
    EXPECT_FALSE(station->CarInPlace());

    // A collider destroyed inside sends no exit; the station forgets it.
    station->OnTriggerEnter(*body);
    engine::DestroyImmediate(body->gameObject());
    Run(0.04f);
    EXPECT_FALSE(station->CarInPlace());
}

}  // namespace
