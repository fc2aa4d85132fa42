// The walking player in the shared physics world, against physics components: a wall and a
// parked car (a rigid body with a box collider) stop him; he walks on a ground tile.
#include <gtest/gtest.h>

#include "engine/character/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"

using namespace engine;

namespace {

// Walks a character into solid boxes and checks where he ends up. SetUp lays the ground, places
// the motor facing +x and ticks the world so that he settles; each test then adds its obstacle and
// walks. Everything lives in the global World, which is reset before and after each test.
class MotorInPhysicsWorld : public ::testing::Test {
protected:
    CharacterMotor* motor = nullptr;
    void SetUp() override {
        World::Reset();
        World::Get().SetActiveScene(World::Get().CreateScene("motor", 0));
        Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
        auto* player = GameObject::Create("Player");
        motor = player->AddComponent<CharacterMotor>();
        motor->Teleport({0, 0, 0}, 90);  // facing +x
        Frames(10);
    }
    void TearDown() override { World::Reset(); }
    static GameObject* Box(const char* name, Vector3 center, Vector3 size) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(0.02f);
    }
    // The direction given to Move holds over the ticks until it is set to zero. The result is the
    // final x, not the furthest reached.
    float WalkForward(float seconds) {
        motor->Move({0, 0, 1});
        Frames(static_cast<int>(seconds / 0.02f));
        motor->Move({0, 0, 0});
        return motor->transform()->position().x;
    }
};

}  // namespace

TEST_F(MotorInPhysicsWorld, AWallStopsThePlayer) {
    Box("Wall", {3, 1.5f, 0}, {0.3f, 3, 10});
    float x = WalkForward(4);
    EXPECT_LT(x, 3 - 0.15f) << "stays in front of the wall";
    EXPECT_GT(x, 2.0f) << "but walked up to it";
    EXPECT_NEAR(motor->transform()->position().y, 0, 0.05f);
}

TEST_F(MotorInPhysicsWorld, AParkedCarStopsThePlayer) {
    GameObject* car = Box("Car", {3, 0.8f, 0}, {1.8f, 1.4f, 4.2f});
    car->AddComponent<Rigidbody>()->mass = 1200;
    // The car's underside starts at 0.8 - 0.7 = 0.1 m, so it gets one second to settle before the
    // walk.
    Frames(50);
    float x = WalkForward(4);
    EXPECT_LT(x, 3 - 0.9f) << "stays outside the car's body";
    EXPECT_GT(x, 1.5f);
}
