// The service's forecourt and bay report the player's current car only: arrival once for its
// first collider, departure once its last collider has left or been destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/service/CurrentCarArea.h"
#include "game/service/ServiceWorld.h"

namespace {

// Calls OnTriggerEnter and OnTriggerExit on a CurrentCarArea directly, so no physics step is
// needed, and collects its three events as words in one log, whose order is part of what is
// checked. The area learns which car counts through the ServiceWorld::currentCar hook, which SetUp
// points at the fixture's car. The hook is static and captures the fixture, so TearDown has to
// clear it.
class CurrentCarAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        car = engine::GameObject::Create("Car");
        traffic = engine::GameObject::Create("Traffic");
        // The lambda reads the member at each call, so a test changes the current car just by
        // assigning to car.
        game::ServiceWorld::currentCar = [this] { return car; };
        area = engine::GameObject::Create("Bay")->AddComponent<game::CurrentCarArea>();
        area->onCarInside.AddListener([this](bool in) { log.push_back(in ? "in" : "out"); });
        area->onCarEntered.AddListener([this] { log.push_back("entered"); });
        area->onCarLeft.AddListener([this] { log.push_back("left"); });
    }
    void TearDown() override {
        game::ServiceWorld::currentCar = nullptr;
        engine::World::Reset();
    }
    engine::Collider* ColliderOn(engine::GameObject* owner, const char* name) {
        return engine::GameObject::Create(name, owner->transform())
            ->AddComponent<engine::BoxCollider>();
    }

    engine::GameObject *car = nullptr, *traffic = nullptr;
    game::CurrentCarArea* area = nullptr;
    std::vector<std::string> log;
};

TEST_F(CurrentCarAreaTest, ReportsTheCurrentCarOnceForAllItsColliders) {
    engine::Collider* other = ColliderOn(traffic, "Body");
    area->OnTriggerEnter(*other);
    EXPECT_TRUE(log.empty());  // a traffic car does nothing

    engine::Collider* body = ColliderOn(car, "Body");
    engine::Collider* wheel = ColliderOn(car, "Wheel");
    area->OnTriggerEnter(*body);
    area->OnTriggerEnter(*wheel);
    area->OnTriggerEnter(*body);  // reported twice: still one arrival
    EXPECT_EQ(log, (std::vector<std::string>{"in", "entered"}));
    // One exit is enough for body although its entry was reported twice; wheel alone now keeps the
    // car inside.
    area->OnTriggerExit(*body);
    area->OnTriggerExit(*other);
    EXPECT_TRUE(area->CarInside());
    area->OnTriggerExit(*wheel);
    EXPECT_FALSE(area->CarInside());
    EXPECT_EQ(log, (std::vector<std::string>{"in", "entered", "out", "left"}));
}

TEST_F(CurrentCarAreaTest, ADestroyedCarHasLeft) {
    area->OnTriggerEnter(*ColliderOn(car, "Body"));
    engine::Destroy(car);
    // From here the hook returns null instead of the destroyed object. No exit is sent either, so
    // the area has to notice the loss during the ticks.
    car = nullptr;
    for (int i = 0; i < 3; ++i) engine::World::Get().Tick(0.02f);
    EXPECT_FALSE(area->CarInside());
    EXPECT_EQ(log, (std::vector<std::string>{"in", "entered", "out", "left"}));
}

TEST_F(CurrentCarAreaTest, WithoutACurrentCarNothingCounts) {
    engine::Collider* body = ColliderOn(car, "Body");
    // This empties the hook itself, a different case from a hook that returns null.
    game::ServiceWorld::currentCar = nullptr;
    area->OnTriggerEnter(*body);
    EXPECT_FALSE(area->CarInside());
    EXPECT_TRUE(log.empty());
}

}  // namespace
