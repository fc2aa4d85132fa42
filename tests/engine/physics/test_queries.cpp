// Rays and overlaps: layer masks, triggers in or out, and a stable order.
#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

namespace engine::test {

namespace {
// Three walls across +Z at z = 5, 10, 15 on layers Building, Car, Building; a trigger at 7.
struct Street {
    // Plain pointers for the tests to use; Street has no destructor, so the objects stay in the
    // world when it goes out of scope.
    GameObject* near;
    GameObject* car;
    GameObject* far;
    GameObject* trigger;
    // Each box is 1 thick, so a ray along +Z from the origin enters Near at 4.5, the zone at 6.5,
    // Car at 9.5 and Far at 14.5. The zone is given no layer and stays on Default.
    Street() {
        near = PhysicsTest::Box("Near", {0, 0, 5}, {4, 4, 1});
        near->SetLayer(LayerMask::NameToLayer("Building"));
        car = PhysicsTest::Box("Car", {0, 0, 10}, {4, 4, 1});
        car->SetLayer(LayerMask::NameToLayer("Car"));
        far = PhysicsTest::Box("Far", {0, 0, 15}, {4, 4, 1});
        far->SetLayer(LayerMask::NameToLayer("Building"));
        trigger = PhysicsTest::Box("Zone", {0, 0, 7}, {4, 4, 1});
        trigger->GetComponent<Collider>()->isTrigger = true;
    }
};

// Keeps the order of the results, so comparing the names checks sorting as well as membership.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.collider->gameObject()->name());
    return out;
}
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->gameObject()->name());
    return out;
}
}  // namespace

TEST_F(PhysicsTest, RaycastHonoursMaskAndTriggers) {
    Street s;
    const Vector3 o{0, 0, 0}, fwd = Vector3::forward();
    // Masked-out walls must not block the ray: with Car alone it passes through Near and reports
    // 9.5. The last two rows differ only in the trigger setting. With triggers the zone at 6.5
    // comes first, without them the ray goes on to Car.
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction q;
        const char* first;
        float distance;
    } cases[] = {
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, "Near", 4.5f},
        {LayerMask::GetMask("Car"), QueryTriggerInteraction::Ignore, "Car", 9.5f},
        {LayerMask::GetMask("Car", "Default"), QueryTriggerInteraction::Collide, "Zone", 6.5f},
        {LayerMask::GetMask("Car", "Default"), QueryTriggerInteraction::Ignore, "Car", 9.5f},
    };
    for (const Case& c : cases) {
        auto hit = Physics::Raycast(o, fwd, 100, c.mask, c.q);
        // Ends the test on a miss, before the empty result is dereferenced below.
        ASSERT_TRUE(hit) << c.first;
        EXPECT_EQ(hit->collider->gameObject()->name(), c.first);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The ray travels along +Z, so the face it enters looks back along -Z.
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    }
    EXPECT_FALSE(Physics::Raycast(o, fwd, 4.0f, Physics::AllLayers));  // too short
    EXPECT_FALSE(Physics::Raycast(o, fwd, 100, LayerMask::GetMask("Water")));
}

TEST_F(PhysicsTest, RaycastAllIsSortedByDistance) {
    Street s;
    // Shot from behind, the ray meets Far at 4.5, Car at 9.5, the zone at 12.5 and Near at 14.5.
    // That is neither the order of creation nor its reverse, so only a real sort by distance
    // passes.
    auto hits = Physics::RaycastAll({0, 0, 20}, Vector3::back(), 100, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Far", "Car", "Zone", "Near"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 20}, Vector3::back(), 100,
                                        LayerMask::GetMask("Building"))),
              (std::vector<std::string>{"Far", "Near"}));
}

TEST_F(PhysicsTest, QueriesSeeNewBodiesAtOnceAndMovedOnesAfterSync) {
    GameObject* crate = Box("Crate", {0, 0, 5}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    // No step has run yet, so this hit shows that a query takes in new colliders and bodies by
    // itself.
    auto hit = Physics::Raycast({0, 0, 0}, Vector3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, rb);
    crate->transform()->SetPosition({0, 0, 8});
    // Within the frame the query world keeps the old pose until synced.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, Vector3::forward())->distance, 4.5f, 1e-3f);
    Physics::SyncTransforms();
    // The front face of the unit box is now at 8 - 0.5 = 7.5.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, Vector3::forward())->distance, 7.5f, 1e-3f);
    crate->transform()->SetPosition({0, 0, 6});
    World::Get().Tick(0.001f);  // a frame without a fixed step
    // The frame alone brought the new pose over, and gravity had no step to act in: 6 - 0.5 = 5.5.
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, Vector3::forward())->distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, OverlapsFilterByMaskAndComeNearestFirst) {
    Street s;
    // Same distance from the centre: instance id decides (creation order).
    GameObject* left = Box("Left", {-3, 0, 10}, {1, 1, 1});
    GameObject* right = Box("Right", {3, 0, 10}, {1, 1, 1});
    (void)left;
    (void)right;
    // The sphere holds z from 6 to 14. Near and Far end 4.5 from its centre and stay out; the zone
    // is within reach but is a trigger. Car contains the centre and leads, then Left and Right tie
    // at 2.5.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 4, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Car", "Left", "Right"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 4, LayerMask::GetMask("Default"),
                                           QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Left", "Right"}));
    // The zone contains the centre, Near's face is 1.5 away and Car's 2.5. The closest edges of
    // Left and Right are about 3.54 away, outside the radius of 3.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 7}, 3, Physics::AllLayers,
                                           QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"Zone", "Near", "Car"}));
    // The second vector holds half extents, so the box spans z from 9.5 to 15.5 and takes in both
    // walls. They are equally far from its centre, and Car comes first as the older object.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 12.5f}, {1, 1, 3})),
              (std::vector<std::string>{"Car", "Far"}));
    EXPECT_TRUE(Physics::OverlapSphere({50, 0, 0}, 1).empty());
}

TEST_F(PhysicsTest, SphereCastStopsAtTheFirstTouch) {
    Street s;
    auto hit = Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward(), 100, Physics::AllLayers,
                                   QueryTriggerInteraction::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "Near");
    // The distance is how far the sphere's centre travels: it touches the face at 4.5 when it is
    // still its radius of 0.5 short of it.
    EXPECT_NEAR(hit->distance, 4.0f, 0.05f);
}

TEST_F(PhysicsTest, MeshColliderIsHitByRays) {
    GameObject* go = GameObject::Create("Ramp");
    auto* mesh = go->AddComponent<MeshCollider>();
    // A flat square at y = 0 made of two triangles, both wound so that (b - a) x (c - a) points
    // up, towards the ray. The ray lands at (1, 0, 1), right on the diagonal they share, so a gap
    // along that edge would show as a miss.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    auto hit = Physics::Raycast({1, 10, 1}, Vector3::down());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_EQ(hit->collider, mesh);
}

}  // namespace engine::test
