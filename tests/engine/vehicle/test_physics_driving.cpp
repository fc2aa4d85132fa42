// The controller on the shared physics world: the car's Rigidbody and WheelColliders, a ground
// and a wall made of scene colliders. Headless, through World::Tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/runtime/LayerMask.h"
#include "engine/vehicle/CarCamera.h"
#include "engine/vehicle/Cars.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/WheelColliderChassis.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

class PhysicsDriving : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        VehicleSettings::Reset();
        // Ground: two big triangles (triangle ray tests stay exact far out, unlike a huge box).
        auto* ground = GameObject::Create("ground");
        const float e = 3000.0f;
        ground->AddComponent<MeshCollider>()->SetMesh(
            {{-e, 0, -e}, {-e, 0, e}, {e, 0, e}, {e, 0, -e}}, {0, 1, 2, 0, 2, 3});
    }
    void TearDown() override { World::Reset(); }

    VehicleController* Spawn(const VehicleHandling& h, Vector3 at) {
        auto* go = GameObject::Create(h.name);
        go->transform()->SetPosition(at + Vector3::up() * 0.7f);
        auto* car = go->AddComponent<VehicleController>();
        car->Setup(h, WheelColliderChassis::Build(go, h));
        car->StartEngine();
        Run(50, [](int) {});  // settle on the springs
        return car;
    }
    void Run(int steps, const std::function<void(int)>& each) {
        for (int i = 0; i < steps; ++i) {
            each(i);
            World::Get().Tick(kDt);
        }
    }
};

TEST_F(PhysicsDriving, RestsOnFourWheelsOfItsOwnRigidbody) {
    auto* car = Spawn(Saloon(), Vector3::zero());
    auto* body = car->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->bulletBody(), nullptr);
    EXPECT_FLOAT_EQ(body->mass, Saloon().mass);
    for (int w = 0; w < kWheelCount; ++w) {
        WheelHit hit;
        EXPECT_TRUE(car->GetGroundHit(static_cast<WheelRole>(w), hit)) << "wheel " << w;
        EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
        // The preloaded spring holds the wheel near its target point.
        EXPECT_NEAR(hit.compression, Saloon().front.targetPosition, 0.15f) << "wheel " << w;
    }
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    // The body box clears a kerb-high obstacle.
    float bottom = car->transform()->position().y - Saloon().bodyHalfExtents.y;
    EXPECT_GT(bottom, 0.15f);
    EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up()), 0.999f);
}

TEST_F(PhysicsDriving, AcceleratesShiftsAndStops) {
    auto* car = Spawn(Hatchback(), Vector3::zero());
    Run(300, [&](int) { car->SetInputs(1, 0, 0); });
    std::printf("6 s full throttle: %.1f km/h in gear %s\n", car->speed(), car->gearText().c_str());
    EXPECT_GT(car->speed(), 70.0f);
    EXPECT_GE(car->currentGear(), 2);
    EXPECT_EQ(car->direction(), 1);
    EXPECT_GT(car->transform()->position().z, 50.0f);
    EXPECT_NEAR(car->transform()->position().x, 0.0f, 1.0f) << "it runs straight";

    Vector3 start = car->transform()->position();
    int steps = 0;
    Run(300, [&](int) {
        bool moving = car->speed() > 0.5f && car->direction() == 1;
        steps += moving;
        car->SetInputs(0, moving ? 1.0f : 0.0f, 0, moving ? 0.0f : 1.0f);
    });
    float distance = Vector3::Distance(start, car->transform()->position());
    std::printf("stopped in %.1f m, %.2f s\n", distance, steps * kDt);
    EXPECT_LT(car->speed(), 0.5f);
    EXPECT_GT(distance, 15.0f);
    EXPECT_LT(distance, 90.0f);
    EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up()), 0.98f);
}

// A car nobody drives falls asleep at rest (and casts no wheel rays then); taking the wheel and
// the throttle wakes it and it drives off.
TEST_F(PhysicsDriving, AParkedCarSleepsAndWakesForItsDriver) {
    auto* car = Spawn(Saloon(), Vector3::zero());
    auto* body = car->GetComponent<Rigidbody>();
    car->canControl = false;
    Run(200, [](int) {});  // four seconds at rest
    EXPECT_TRUE(body->IsSleeping());
    const Vector3 parked = car->transform()->position();
    EXPECT_NEAR(parked.x, 0.0f, 0.05f);
    EXPECT_NEAR(parked.z, 0.0f, 0.05f);

    car->canControl = true;
    Run(100, [&](int) { car->SetInputs(1, 0, 0); });
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_GT(car->speed(), 20.0f);
    EXPECT_GT(car->transform()->position().z, parked.z + 5.0f);
}

// The car's body is part of the scene: it stops at a wall and takes damage.
TEST_F(PhysicsDriving, HitsASceneWallAndTakesDamage) {
    auto* wall = GameObject::Create("wall");
    wall->transform()->SetPosition({0, 1, 25});
    wall->AddComponent<BoxCollider>()->size = {20, 2, 1};
    auto* car = Spawn(Hatchback(), Vector3::zero());
    car->chassis()->SetVelocity(Vector3::forward() * (50 / 3.6f));
    Run(150, [&](int) { car->SetInputs(0.3f, 0, 0); });
    float front = car->transform()->position().z + Hatchback().bodyHalfExtents.z;
    EXPECT_LT(front, 24.6f) << "the body did not pass through the wall";
    EXPECT_GT(car->damage().damage(), 0.0f);
    EXPECT_LT(car->speed(), 10.0f);
}

// The chase camera never ends up behind a wall: it is pulled in front of what stands between
// it and the car, and goes back out once the way is clear.
TEST_F(PhysicsDriving, ChaseCameraPullsInFrontOfABuildingBehindTheCar) {
    LayerNames::SetResolver([](const std::string& name) { return name == "Building" ? 13 : -1; });
    auto* car = Spawn(Hatchback(), Vector3::zero());
    auto* cam = GameObject::Create("camera")->AddComponent<CarCamera>();
    cam->SetTarget(car);
    Run(5, [](int) {});
    const float clearZ = cam->transform()->position().z;
    EXPECT_LT(clearZ, -4.0f) << "behind the car with nothing in the way";
    EXPECT_FLOAT_EQ(cam->pulledIn(), 0.0f);

    auto* wall = GameObject::Create("building");
    wall->SetLayer(13);
    wall->transform()->SetPosition({0, 5, -3.5f});
    wall->AddComponent<BoxCollider>()->size = {30, 10, 1};
    Run(5, [](int) {});
    EXPECT_GT(cam->transform()->position().z, -3.0f) << "in front of the wall, not through it";
    EXPECT_GT(cam->pulledIn(), 1.0f);

    DestroyImmediate(wall);
    Run(100, [](int) {});
    EXPECT_NEAR(cam->transform()->position().z, clearZ, 0.3f) << "back out when the way is clear";
    LayerNames::SetResolver(nullptr);
}

}  // namespace
