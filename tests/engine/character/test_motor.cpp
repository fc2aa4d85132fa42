// The walking player against a small block of city in a plain Bullet world: floor, wall,
// parked car (a dynamic body), a kerb-like 0.2 m step, a 1 m block, a trigger zone.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/character/CharacterMotor.h"
#include "engine/runtime/World.h"

using namespace engine;

namespace {

class MotorTest : public ::testing::Test {
protected:
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    CharacterMotor* motor = nullptr;

    void SetUp() override {
        World::Reset();
        World::Get().SetActiveScene(World::Get().CreateScene("motor", 0));
        world.setGravity({0, -9.81f, 0});
        Box({0, -0.5f, 0}, {200, 1, 200});  // floor, top at y = 0
        auto* player = GameObject::Create("Player");
        auto* view = GameObject::Create("FPSmain", player->transform());
        view->transform()->SetLocalPosition({0, 1.6f, 0});
        motor = player->AddComponent<CharacterMotor>();
        motor->FPSmain = view->transform();
        motor->SetCollisionWorld(&world);
        motor->Teleport({0, 0, 0}, 90);  // facing +x
    }
    void TearDown() override {
        World::Reset();
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& b : bodies) delete b->getMotionState();
    }

    // A box by centre and size; mass 0 is static. Returns the body.
    btRigidBody* Box(Vector3 centre, Vector3 size, float mass = 0) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        auto* state = new btDefaultMotionState(
            btTransform(btQuaternion::getIdentity(), btVector3(centre.x, centre.y, centre.z)));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, state, shapes.back().get(), inertia)));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    Vector3 Feet() const { return motor->transform()->position(); }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) World::Get().Tick(dt);
    }
    // Walks forward for `seconds` and returns the highest x reached on the way.
    float WalkForward(float seconds, float dt = 0.02f) {
        motor->Move(Vector3::forward());
        float maxX = Feet().x;
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            Frames(1, dt);
            maxX = std::max(maxX, Feet().x);
        }
        return maxX;
    }
};

}  // namespace

TEST_F(MotorTest, StandsOnTheFloorAndWalksWhereItFaces) {
    Frames(5);
    EXPECT_TRUE(motor->isGrounded());
    WalkForward(1.0f);
    EXPECT_NEAR(Feet().x, 4.0f, 0.2f);  // 4 m/s east (yaw 90)
    EXPECT_NEAR(Feet().z, 0.0f, 0.01f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f);
    EXPECT_NEAR(motor->velocity().x, 4.0f, 0.01f);
    motor->speedBoostMultiplier = 1.4f;
    Frames(50);
    EXPECT_NEAR(motor->velocity().x, 5.6f, 0.01f);
    motor->Move(Vector3::zero());
    Frames(1);
    EXPECT_NEAR(motor->velocity().magnitude(), 0.0f, 1e-3f);
}

TEST_F(MotorTest, WallsAndParkedCarsStopThePlayer) {
    struct Case {
        const char* what;
        Vector3 centre, size;
        float mass;
        float speed, dt;  // fast cases move further per frame than the obstacle is thick
    };
    const Case cases[] = {
        {"wall", {5, 1.5f, 0}, {0.2f, 3, 20}, 0, 4, 0.02f},
        {"wall at a sprint in long frames", {5, 1.5f, 0}, {0.2f, 3, 20}, 0, 12, 0.1f},
        {"parked car", {5 + 1.0f, 0.75f, 0}, {2, 1.5f, 4.5f}, 1200, 4, 0.02f},
        {"parked car, fast", {5 + 1.0f, 0.75f, 0}, {2, 1.5f, 4.5f}, 1200, 30, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        btRigidBody* body = Box(c.centre, c.size, c.mass);
        motor->Teleport({0, 0, 0}, 90);
        motor->speed = c.speed;
        Frames(2);
        const float face = c.centre.x - c.size.x * 0.5f;
        const float maxX = WalkForward(3.0f, c.dt);
        EXPECT_LE(maxX, face - motor->radius + 0.01f);
        EXPECT_GT(Feet().x, face - motor->radius - 0.1f);  // it did reach the obstacle
        world.removeRigidBody(body);
    }
}

TEST_F(MotorTest, ClimbsAStepButNotABlock) {
    Box({8, 0.1f, 0}, {6, 0.2f, 20});  // 0.2 m step from x = 5 to 11
    Box({8, 0.5f, 12}, {6, 1.0f, 2});  // 1 m block further along z, used below
    Frames(2);
    WalkForward(2.5f);
    EXPECT_GT(Feet().x, 8.0f);
    EXPECT_NEAR(Feet().y, 0.2f, 0.05f);
    EXPECT_TRUE(motor->isGrounded());
    WalkForward(1.5f);  // and down again on the far side
    EXPECT_GT(Feet().x, 12.0f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f);

    motor->Teleport({4, 0, 12}, 90);
    Frames(2);
    const float maxX = WalkForward(2.0f);
    EXPECT_LE(maxX, 5.0f - motor->radius + 0.01f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f);
}

TEST_F(MotorTest, FallsUnderGravityAndSlopesLimitTheClimb) {
    motor->Teleport({0, 3, 0});
    Frames(5);
    EXPECT_FALSE(motor->isGrounded());
    EXPECT_LT(Feet().y, 3.0f);
    Frames(60);
    EXPECT_TRUE(motor->isGrounded());
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f);

    // A 60° ramp ahead is too steep to walk up; a 20° one is fine.
    auto ramp = [&](float degrees, float z) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(4, 0.1f, 2)));
        btTransform t(btQuaternion(btVector3(0, 0, 1), degrees * SIMD_PI / 180),
                      btVector3(6, 0, z));
        auto* state = new btDefaultMotionState(t);
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, state, shapes.back().get())));
        world.addRigidBody(bodies.back().get());
    };
    ramp(60, 0);
    ramp(20, 10);
    motor->Teleport({0, 0, 0}, 90);
    Frames(2);
    WalkForward(3.0f);
    EXPECT_LT(Feet().y, 0.5f);
    motor->Teleport({0, 0, 10}, 90);
    Frames(2);
    WalkForward(2.5f);
    EXPECT_GT(Feet().y, 0.8f);
}

TEST_F(MotorTest, AimTurnsBodyAndViewWithinLimits) {
    motor->AimSenstivity = 2;
    motor->Aim({10, 5});
    EXPECT_NEAR(motor->yaw(), 110, 1e-3f);
    EXPECT_NEAR(motor->pitch(), -10, 1e-3f);  // dragging up looks up
    EXPECT_GT(motor->FPSmain->forward().y, 0.1f);
    motor->Aim({0, 1000});
    EXPECT_NEAR(motor->pitch(), -motor->pitchLimit, 1e-3f);
    motor->Aim({-55, 0});
    EXPECT_NEAR(motor->yaw(), 0, 1e-3f);
    WalkForward(0.5f);  // local forward now points along +z
    EXPECT_NEAR(Feet().x, 0, 0.01f);
    EXPECT_GT(Feet().z, 1.5f);
    motor->Move({1, 0, 0}, CharacterMotor::Space::World);
    Frames(25);
    EXPECT_GT(Feet().x, 1.5f);
}

TEST_F(MotorTest, TriggersDoNotBlockAndCarsPushThePlayerOut) {
    btRigidBody* zone = Box({3, 1, 0}, {1, 2, 4});
    zone->setCollisionFlags(zone->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    WalkForward(1.5f);
    EXPECT_GT(Feet().x, 5.0f);

    // A car placed over the player: he ends up outside it, not inside or under it.
    motor->Move(Vector3::zero());
    const Vector3 at = Feet();
    Box({at.x + 0.9f, 0.75f, at.z}, {2, 1.5f, 4.5f}, 1200);
    Frames(3);
    EXPECT_LE(Feet().x, at.x + 0.9f - 1.0f - motor->radius + 0.05f);
}
