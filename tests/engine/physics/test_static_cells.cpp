// Static colliders share compound objects per area and layer, yet each still counts as itself:
// its own ray hits and layer, its own contact events, its own place when moved from code, and
// it is gone once disabled or destroyed (only its own cell is built again).
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/StaticCell.h"

namespace engine::test {
namespace {

// A place in another cell than the origin's.
constexpr float kFar = StaticCell::kSize * 1.5f;

// Turns a miss into a plain string too, so a table row can expect a hit or a miss in the same
// field. Triggers are left out.
std::string HitName(Vector3 from, Vector3 direction, uint32_t mask = Physics::AllLayers) {
    auto hit = Physics::Raycast(from, direction, 200, mask, QueryTriggerInteraction::Ignore);
    return hit ? hit->collider->gameObject()->name() : "";
}

// Height 20 is above every box in these tests and the ray is 200 long, so only x and z decide what
// it finds.
std::string DownAt(float x, float z, uint32_t mask = Physics::AllLayers) {
    return HitName({x, 20, z}, Vector3::down(), mask);
}

TEST_F(PhysicsTest, RaysAndOverlapsNameTheStaticColliderAndHonourItsLayer) {
    // Posts of several layers next to each other (one area), and one far off.
    Box("Floor", {10, -0.5f, 10}, {20, 1, 20});
    Box("Post", {4, 1, 4}, {1, 2, 1});
    Box("Shed", {8, 1, 4}, {1, 2, 1})->SetLayer(Layer("Building"));
    Box("Bin", {12, 1, 4}, {1, 2, 1})->SetLayer(Layer("Pickup"));
    Box("Far", {kFar, 1, kFar}, {1, 2, 1});
    Steps(1);
    // Default near, Building, Pickup, Default far.
    EXPECT_EQ(PhysicsWorld::Get().staticCellCount(), 4u);

    const uint32_t everything = Physics::AllLayers;
    // The mask has to work on single colliders. At (8, 4) the ray meets the Shed with the full
    // mask, and without Building it goes on through to the Floor below.
    const uint32_t noBuildings = everything & ~LayerMask::GetMask("Building");
    struct Case {
        float x, z;
        uint32_t mask;
        const char* hit;
    } cases[] = {
        {4, 4, everything, "Post"}, {8, 4, everything, "Shed"},    {8, 4, noBuildings, "Floor"},
        {12, 4, everything, "Bin"}, {15, 15, everything, "Floor"}, {kFar, kFar, everything, "Far"},
        {kFar, 0, everything, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DownAt(c.x, c.z, c.mask), c.hit) << c.x << "," << c.z;

    auto hit = Physics::Raycast({8, 20, 4}, Vector3::down(), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->layer(), Layer("Building"));
    // A static collider has no body to report, even though it is simulated as part of a shared
    // one.
    EXPECT_EQ(hit->rigidbody, nullptr);
    // The Shed is 2 high with its centre at 1, so its top is at 2 and the ray from 20 runs 18.
    EXPECT_NEAR(hit->distance, 18.0f, 1e-3f);

    // At height 1 the ray clears the floor and enters the posts at x = 3.5, 7.5 and 11.5. They lie
    // in three different cells, so the hits have to be merged and sorted across cells.
    auto all = Physics::RaycastAll({0, 1, 4}, Vector3::right(), 20);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.collider->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Post", "Shed", "Bin"}));

    // The Shed's side is only 0.5 from the centre but is masked out. The floor's top is 1 away,
    // inside the radius of 1.2, and the Post is 3.5 away.
    auto near = Physics::OverlapSphere({8, 1, 5}, 1.2f, noBuildings);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject()->name(), "Floor");
}

TEST_F(PhysicsTest, AStaticColliderGoneStopsBeingHitAndOnlyItsCellIsBuiltAgain) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own way to remove and restore the target.
        void (*remove)(GameObject*);
        void (*restore)(GameObject*);  // null: gone for good
    } cases[] = {
        {"disabled", [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"deactivated", [](GameObject* g) { g->SetActive(false); },
         [](GameObject* g) { g->SetActive(true); }},
        {"destroyed", [](GameObject* g) { Destroy(g); }, nullptr},
        {"destroyed at once", [](GameObject* g) { DestroyImmediate(g); }, nullptr},
    };
    for (const Case& c : cases) {
        World::Reset();
        Box("Near", {2, 0.5f, 2}, {1, 1, 1});
        GameObject* target = Box("Target", {5, 0.5f, 2}, {1, 1, 1});
        Box("Far", {kFar, 0.5f, 2}, {1, 1, 1});
        Steps(1);
        PhysicsWorld& w = PhysicsWorld::Get();
        // A running count, sampled once the scene has been built, so the difference taken later
        // covers rebuilds only.
        const int64_t built = w.staticCellBuilds();
        ASSERT_EQ(DownAt(5, 2), "Target") << c.what;

        c.remove(target);
        // One step must be enough for every kind of removal, the delayed destroy included.
        Steps(1);
        EXPECT_EQ(DownAt(5, 2), "") << c.what;
        EXPECT_EQ(DownAt(2, 2), "Near") << c.what << ": its neighbour stays";
        EXPECT_EQ(DownAt(kFar, 2), "Far") << c.what;
        // Near and Target share the one cell that has to be rebuilt. No build would mean that the
        // old shape is still in use, two that the far cell was touched as well.
        EXPECT_EQ(w.staticCellBuilds(), built + 1) << c.what << ": the far cell stays as built";
        // A destroyed target must not be used again, so those rows end here.
        if (!c.restore) continue;
        c.restore(target);
        EXPECT_EQ(DownAt(5, 2), "Target") << c.what << ", back (a query builds the cell)";
    }
    // The last member gone takes its cell along.
    World::Reset();
    GameObject* only = Box("Only", {0, 0, 0}, {1, 1, 1});
    Steps(1);
    EXPECT_EQ(PhysicsWorld::Get().staticCellCount(), 1u);
    DestroyImmediate(only);
    // An emptied cell has to be dropped, not kept as a compound without members.
    Steps(1);
    EXPECT_EQ(PhysicsWorld::Get().staticCellCount(), 0u);
}

TEST_F(PhysicsTest, ContactEventsNameTheStaticColliderTouched) {
    // Floor, wall and a ledge on a layer the crate's layer ignores, all in one area.
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* wall = Box("Wall", {3, 1, 0}, {1, 2, 6});
    GameObject* ledge = Box("Ledge", {-3, 1.5f, 0}, {2, 0.2f, 2});
    ledge->SetLayer(Layer("Ragdoll"));
    // The static objects get recorders too, because a contact is reported to both sides and each
    // side must name the other collider, not the shared compound.
    auto* floorLog = floor->AddComponent<Recorder>();
    auto* wallLog = wall->AddComponent<Recorder>();
    auto* ledgeLog = ledge->AddComponent<Recorder>();

    GameObject* crate = Box("Crate", {-3, 3, 0}, {1, 1, 1});  // above the ledge
    crate->SetLayer(Layer("Player"));
    auto* rb = crate->AddComponent<Rigidbody>();
    auto* crateLog = crate->AddComponent<Recorder>();
    // Falling from 3 to the rest height of 0.5 takes about 0.71 s, so the crate then lies on the
    // floor for more than a second.
    Steps(100);
    // The whole list is compared: one entry proves that the ledge gave no event and that the
    // lasting floor contact was not reported as new again.
    EXPECT_EQ(crateLog->log, std::vector<std::string>{"Hit:Floor"}) << "fell through the ledge";
    EXPECT_EQ(floorLog->log, std::vector<std::string>{"Hit:Crate"});
    EXPECT_TRUE(ledgeLog->log.empty());
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

    rb->SetVelocity({8, 0, 0});  // slides into the wall
    Steps(50);
    // Guards the call to front() below, which is undefined on an empty vector.
    ASSERT_FALSE(wallLog->log.empty());
    EXPECT_EQ(wallLog->log.front(), "Hit:Crate");
    // Searched for, not compared as a whole list, so further floor entries caused by the impact do
    // no harm.
    EXPECT_NE(std::find(crateLog->log.begin(), crateLog->log.end(), "Hit:Wall"),
              crateLog->log.end());
    // The wall's near face is at 2.5, so the crate's centre stops at about 2.
    EXPECT_LT(crate->transform()->position().x, 2.1f) << "the wall stops it";
}

TEST_F(PhysicsTest, AStaticColliderMovedFromCodeIsSeenAtItsNewPlace) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* slab = Box("Slab", {0, 0, 0}, {2, 1, 2}, holder->transform());
    Box("Neighbour", {10, 0, 10}, {2, 1, 2});
    Steps(1);
    PhysicsWorld& w = PhysicsWorld::Get();
    const int64_t built = w.staticCellBuilds();

    // The rows build on each other: every move starts where the last one left the slab, so their
    // order matters. SetPosition takes world coordinates, which is why the slab lands on its exact
    // target even after its parent was shifted by 3.
    struct Case {
        const char* what;
        Transform* moved;
        Vector3 to;
        Vector3 seenAt;
        // A move inside one area builds nothing. Leaving it costs two builds: the old cell, which
        // still holds Neighbour, and the new one. Coming back costs one, since the cell left empty
        // is removed without a build.
        int64_t builds;  // cells built again for the move
    } cases[] = {
        {"within its area", slab->transform(), {5, 0, 5}, {5, 0, 5}, 0},
        {"by its parent", holder->transform(), {3, 0, 0}, {8, 0, 5}, 0},
        {"into another area", slab->transform(), {kFar, 0, 40}, {kFar, 0, 40}, 2},
        {"back (the emptied area goes)", slab->transform(), {0, 0, 0}, {0, 0, 0}, 1},
    };
    Vector3 before = {0, 0, 0};
    int64_t expected = built;
    for (const Case& c : cases) {
        c.moved->SetPosition(c.to);
        Steps(1);
        // The counter is never reset between rows, so the expected value adds up: 0, 0, 2, then 3
        // above the start.
        expected += c.builds;
        EXPECT_EQ(DownAt(c.seenAt.x, c.seenAt.z), "Slab") << c.what;
        // Every move is longer than the slab is wide, so a ray at the old centre cannot hit the
        // slab at its new place.
        EXPECT_EQ(DownAt(before.x, before.z), "") << c.what << ": gone from the old place";
        EXPECT_EQ(DownAt(10, 10), "Neighbour") << c.what;
        EXPECT_EQ(w.staticCellBuilds(), expected) << c.what;
        before = c.seenAt;
    }

    // Contacts see it there too: a crate dropped on its new place lands on it.
    GameObject* crate = Box("Crate", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    crate->AddComponent<Rigidbody>();
    Steps(80);
    // The slab ended at the origin with its top at 0.5, and half of the small crate adds 0.25.
    EXPECT_NEAR(crate->transform()->position().y, 0.75f, 0.05f);
}

}  // namespace
}  // namespace engine::test
