// The safety net at the edge of the world: what counts as out, where it comes back, and that a
// fallen body is put upright and at rest (the city's own net is played in
// tests/scenarios/test_world_edge.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/WorldBounds.h"

using engine::Vector3;

namespace {

class WorldBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        net = engine::GameObject::Create("World Bounds")->AddComponent<game::WorldBounds>();
        net->areaMin = {-100, -100};
        net->areaMax = {100, 100};
        net->floorHeight = -3;
        // A cross of two streets, the east one a little raised.
        net->roads = {{{-100, 0, 0}, {100, 0, 0}}, {{50, 0.5f, -100}, {50, 0.5f, 100}}};
    }
    void TearDown() override { engine::World::Reset(); }
    game::WorldBounds* net = nullptr;
};

TEST_F(WorldBoundsTest, OutIsBelowTheFloorOrPastTheRimOrNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 p;
        bool out;
    } cases[] = {{{0, 0.5f, 0}, false}, {{99, 40, -99}, false}, {{0, -3.5f, 0}, true},
                 {{101, 1, 0}, true},   {{0, 1, -101}, true},   {{nan, 1, 0}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(net->IsOutside(c.p), c.out) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST_F(WorldBoundsTest, TheNearestRoadIsFoundInTheGroundPlane) {
    struct Case {
        Vector3 from, to;
    } cases[] = {
        {{-30, -50, 8}, {-30, 0, 0}},     // far below: the street above it, at its height
        {{45, -10, 60}, {50, 0.5f, 60}},  // nearer the raised street
        {{400, 1, 3}, {100, 0, 0}},       // past the rim: the end of the street
    };
    for (const Case& c : cases) {
        Vector3 p = net->NearestRoadPoint(c.from);
        EXPECT_NEAR(p.x, c.to.x, 1e-3f);
        EXPECT_NEAR(p.y, c.to.y, 1e-3f);
        EXPECT_NEAR(p.z, c.to.z, 1e-3f);
    }
}

TEST_F(WorldBoundsTest, AFallingBodyIsPutBackUprightAndAtRestAndOthersAreLeftAlone) {
    auto* fallen = engine::GameObject::Create("fallen car");
    fallen->transform()->SetPositionAndRotation({-30, -20, 6},
                                                engine::Quaternion::Euler(70, 30, 40));
    fallen->AddComponent<engine::BoxCollider>();
    auto* body = fallen->AddComponent<engine::Rigidbody>();
    auto* fine = engine::GameObject::Create("car on the road");
    fine->transform()->SetPosition({10, 1, 0});
    fine->AddComponent<engine::BoxCollider>();
    fine->AddComponent<engine::Rigidbody>();
    engine::World::Get().Tick(0.02f);
    body->SetVelocity({0, -30, 0});

    EXPECT_EQ(net->CheckNow(), 1);
    Vector3 p = fallen->transform()->position();
    EXPECT_NEAR(p.x, -30, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_NEAR(p.y, net->liftHeight, 1e-3f);
    EXPECT_GT(Vector3::Dot(fallen->transform()->up(), Vector3::up()), 0.999f) << "upright";
    EXPECT_NEAR(fallen->transform()->eulerAngles().y, 30, 0.5f) << "heading kept";
    EXPECT_LT(body->velocity().magnitude(), 1e-3f) << "at rest";
    EXPECT_NEAR(fine->transform()->position().x, 10, 0.5f);
    EXPECT_EQ(net->CheckNow(), 0) << "nothing left out";
}

}  // namespace
