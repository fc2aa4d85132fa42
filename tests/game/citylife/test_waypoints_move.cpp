// Moving scenery round a closed loop of points, pushed by a force, and a loop with no points.
#include "CityLifeFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/citylife/WaypointsMoveObject.h"

namespace game::test {
namespace {

// Checks scenery that is pushed round a closed loop of points by a force. Each test builds the
// loop first and then the mover that refers to it, then runs frames and watches the mover's
// waypoint index and position. One test follows a whole round of four points; the other gives the
// mover a loop with no points, and then no loop at all.
class WaypointsMoveTest : public CityLifeTest {
protected:
    WaypointsMoveObject* Mover(Waypoints* loop) {
        auto* go = engine::GameObject::Create("Blimp");
        // Kept inactive until the body, collider and loop are in place, so that the mover comes to
        // life with its loop already set.
        go->SetActive(false);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = 100;
        body->drag = 1;
        go->AddComponent<engine::SphereCollider>();
        auto* mover = go->AddComponent<WaypointsMoveObject>();
        mover->waypoints.Reset(loop);
        go->SetActive(true);
        return mover;
    }
    Waypoints* Loop(std::initializer_list<engine::Vector3> at) {
        auto* root = engine::GameObject::Create("Loop");
        root->SetActive(false);
        for (engine::Vector3 p : at)
            engine::GameObject::Create("Point", root->transform())->transform()->SetPosition(p);
        auto* loop = root->AddComponent<Waypoints>();
        root->SetActive(true);
        return loop;
    }
};

TEST_F(WaypointsMoveTest, GoesRoundTheLoopPointAfterPoint) {
    Waypoints* loop = Loop({{0, 50, 0}, {200, 50, 0}, {200, 50, 200}, {0, 50, 200}});
    WaypointsMoveObject* m = Mover(loop);
    const int start = m->waypoint;
    // No frame has run yet, so activation alone must have put it there. The index is read from the
    // mover, not assumed to be 0.
    EXPECT_LT((m->transform()->position() - loop->Get(start)->position()).magnitude(), 0.01f)
        << "placed on its first point";
    int passed = 0;
    int last = m->waypoint;
    // One frame per pass, so that no change of index is missed; after point 3 the next must be 0.
    // The cap of 3000 frames makes a stalled mover fail the count below instead of hanging the
    // test.
    for (int i = 0; i < 60 * 50 && passed < 4; ++i) {
        Frames(1);
        if (m->waypoint != last) {
            EXPECT_EQ(m->waypoint, (last + 1) % 4) << "in order, wrapping";
            last = m->waypoint;
            ++passed;
        }
    }
    EXPECT_EQ(passed, 4) << "round the whole loop";
    EXPECT_NEAR(m->transform()->position().y, 50, 1) << "it keeps to the loop's height";
}

TEST_F(WaypointsMoveTest, AnEmptyLoopLeavesItStandingWithoutFault) {
    Waypoints* empty = Loop({});
    WaypointsMoveObject* m = Mover(empty);
    // Moved after activation, so the 100 frames show that nothing pulls it elsewhere.
    m->transform()->SetPosition({5, 20, 5});
    Frames(100);
    EXPECT_LT((m->transform()->position() - engine::Vector3{5, 20, 5}).magnitude(), 0.01f);
    WaypointsMoveObject* none = Mover(nullptr);
    Frames(10);
    EXPECT_EQ(none->waypoint, 0);
}

}  // namespace
}  // namespace game::test
