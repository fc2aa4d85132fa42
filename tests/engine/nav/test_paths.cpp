// Paths, queries and agents on the small town.
#include "NavFixture.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/OffMeshLink.h"

using namespace engine;

// Start and goal lie on opposite sides of the building, so the straight line between them is
// blocked and the path has to bend.
TEST_F(NavTest, PathGoesAroundTheBuilding) {
    MakeTown();
    ASSERT_TRUE(NavMesh::BuildFromScene(*scene, "").ok);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 0}, NavAreaMask::All, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);  // at least one turn round a corner
    // The straight line is 30 m. Round the bare corners at (-5, 5) and (5, 5) it is 11.18 + 10 +
    // 11.18 = 32.4 m, so 30.5 separates a detour from a cut through the wall.
    EXPECT_GT(path.Length(), 30.5f);
    EXPECT_NEAR(path.corners.back().x, 15, 0.3f);
    // No leg of the path cuts through the building.
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f)
            EXPECT_FALSE(InBuilding(Vector3::Lerp(path.corners[i - 1], path.corners[i], t)))
                << "leg " << i << " at t=" << t;
    // The mesh surface itself is blocked by the building.
    NavMeshHit hit;
    // True means the ray was blocked. The hit lies before the west wall at x = -5; the second ray
    // runs at z = 10, 5 m clear of the building, and gets through.
    EXPECT_TRUE(NavMesh::Raycast({-15, 0, 0}, {15, 0, 0}, hit));
    EXPECT_LT(hit.position.x, -5);
    EXPECT_FALSE(NavMesh::Raycast({-15, 0, 10}, {15, 0, 10}, hit));
}

// Separates two outcomes: a goal on a mesh that cannot be reached gives a partial path and
// success, while a goal with no mesh near it gives failure and an invalid path.
TEST_F(NavTest, DestinationsOffTheReachableMeshAreReported) {
    MakeTown();
    ASSERT_TRUE(NavMesh::BuildFromScene(*scene, "").ok);
    NavMeshPath path;
    // The island exists but nothing leads there.
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {100, 0, 0}, NavAreaMask::All, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The ground ends at x = 30, so a partial path stops at its east edge, the nearest it can get
    // to the island.
    EXPECT_LT(path.corners.back().x, 31);
    // Nowhere near any mesh, or inside the building.
    EXPECT_FALSE(NavMesh::CalculatePath({-15, 0, 0}, {300, 0, 300}, NavAreaMask::All, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);

    auto* agent = GameObject::Create("Walker")->AddComponent<NavMeshAgent>();
    agent->transform()->SetPosition({-15, 0, 0});
    EXPECT_TRUE(agent->SetDestination({100, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(agent->hasPath());
    // A refused destination also drops the path the agent had from the call before, so it does not
    // go on towards the old goal.
    EXPECT_FALSE(agent->SetDestination({300, 0, 300}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->hasPath());

    NavMeshHit sample;
    EXPECT_TRUE(NavMesh::SamplePosition({100, 1, 0}, sample, 2));
    EXPECT_NEAR(sample.position.y, 0, 0.3f);
    // The nearest walkable ground is at least 5 m away, beyond the search distance of 2.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 1, 0}, sample, 2));  // inside the building
}

TEST_F(NavTest, OffMeshLinkConnectsTheIsland) {
    MakeTown();
    auto* link = GameObject::Create("Ferry")->AddComponent<OffMeshLink>();
    // Both ends lie on walkable ground: the town reaches to x = 30 and the island starts at x =
    // 95.
    link->start = {28, 0, 0};
    link->end = {97, 0, 0};
    ASSERT_TRUE(NavMesh::BuildFromScene(*scene, "").ok);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-15, 0, 0}, {100, 0, 0}, NavAreaMask::All, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

// Runs the agent frame by frame and checks its position on the way, since a correct path alone
// does not prove that the steering keeps out of the building.
TEST_F(NavTest, AgentArrivesWithinStoppingDistanceWithoutEnteringTheBuilding) {
    MakeTown();
    ASSERT_TRUE(NavMesh::BuildFromScene(*scene, "").ok);
    auto* go = GameObject::Create("Walker");
    go->transform()->SetPosition({-15, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 1.0f;
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 goal{15, 0, 2};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // Even the straight line is sqrt(30² + 2²) = 30.07 m, so any route round the building is
    // longer than 30.
    EXPECT_GT(agent->remainingDistance(), 30);

    float topSpeed = 0;
    // The cap of 1500 frames is 30 s of simulated time, so an agent that gets stuck fails the
    // checks below and does not hang the test.
    for (int i = 0; i < 1500 && agent->remainingDistance() > agent->stoppingDistance; ++i) {
        Frames(1);
        topSpeed = std::max(topSpeed, agent->velocity().magnitude());
        ASSERT_FALSE(InBuilding(go->transform()->position(), -0.1f)) << "frame " << i;
    }
    Frames(100);  // let it brake to a stand
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
    // Measures from the object itself as well, so remainingDistance is not the only witness of the
    // arrival; 0.2 m allows for the goal being snapped to the mesh.
    EXPECT_LE(Vector3::Distance(go->transform()->position(), goal), agent->stoppingDistance + 0.2f);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    // The fastest frame must come close to the configured speed, which shows that the agent
    // neither crawls nor overshoots its limit.
    EXPECT_NEAR(topSpeed, agent->speed, 0.2f);
    // It faces the way it walked: east.
    EXPECT_GT(go->transform()->forward().x, 0.5f);
}

// One agent goes through its controls in sequence, and each step starts from the state the last
// one left, so the order of the blocks matters.
TEST_F(NavTest, AgentControlsStopWarpAndExternalPositions) {
    MakeTown();
    ASSERT_TRUE(NavMesh::BuildFromScene(*scene, "").ok);
    auto* go = GameObject::Create("Walker");
    go->transform()->SetPosition({-15, 0, -15});
    auto* agent = go->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({15, 0, -15}));
    Frames(50);
    const Vector3 before = go->transform()->position();
    EXPECT_GT(before.x, -14);

    agent->SetIsStopped(true);
    // Two seconds, enough to brake to a stand. The path survives the stop, which lets the agent
    // walk on without a new SetDestination.
    Frames(100);
    const Vector3 stoppedAt = go->transform()->position();
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    Frames(50);
    EXPECT_GT(go->transform()->position().x, stoppedAt.x + 1);

    // Simulation without moving the object: the owner reads nextPosition.
    agent->updatePosition = false;
    const Vector3 held = go->transform()->position();
    Frames(25);
    EXPECT_EQ(go->transform()->position(), held);
    // The simulated position has run ahead of the object that was held in place.
    EXPECT_GT(agent->nextPosition().x, held.x + 0.5f);

    // A warp moves the object even while updatePosition is off, and discards the path.
    EXPECT_TRUE(agent->Warp({20, 0, 20}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(go->transform()->position().x, 20, 0.01f);
    EXPECT_FALSE(agent->Warp({300, 0, 300}));

    // Moving a following object from outside carries the agent along, keeping its goal.
    agent->updatePosition = true;
    ASSERT_TRUE(agent->SetDestination({20, 0, -20}));
    go->transform()->SetPosition({-20, 0, 20});
    Frames(1);
    // The tolerance covers the distance walked in that one frame; an agent that ignored the
    // outside move would have pulled the object back to the region of (20, 20).
    EXPECT_NEAR(go->transform()->position().x, -20, 0.2f);
    EXPECT_TRUE(agent->hasPath());
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
}

// isOnNavMesh has to follow each change: the object being moved onto the mesh, the component being
// switched off and on, the mesh being rebuilt, and the mesh being cleared.
TEST_F(NavTest, AgentOffTheMeshAndDisabledAgents) {
    MakeTown();
    ASSERT_TRUE(NavMesh::BuildFromScene(*scene, "").ok);
    auto* go = GameObject::Create("Lost");
    go->transform()->SetPosition({300, 0, 300});
    auto* agent = go->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 20}));
    Frames(2);
    go->transform()->SetPosition({0, 0, 20});
    Frames(1);  // retried every frame
    EXPECT_TRUE(agent->isOnNavMesh());
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    // A rebuild takes the agent onto the new mesh.
    ASSERT_TRUE(NavMesh::BuildFromScene(*scene, "").ok);
    Frames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
    NavMesh::Clear();
    EXPECT_FALSE(agent->isOnNavMesh());
    // Ticks an enabled agent with no mesh at all, a state its update has to survive.
    Frames(1);
}

TEST_F(NavTest, AgentsSteerAroundAnEnabledObstacle) {
    using Shape = NavMeshSource::Shape;
    Source("Street", Shape::Plane, {0, 0, 0}, {40, 0, 12}, NavArea::Walkable);
    ASSERT_TRUE(NavMesh::BuildFromScene(*scene, "").ok);
    auto* car = GameObject::Create("ParkedCar");
    car->transform()->SetPosition({0, 0.75f, 0});
    auto* obstacle = car->AddComponent<NavMeshObstacle>();
    obstacle->size = {2, 1.5f, 2};

    auto walkPast = [&](bool obstacleOn) {
        // Switching the component off takes the obstacle out of the crowd at once, so no tick is
        // needed before the walker starts.
        obstacle->SetEnabled(obstacleOn);
        EXPECT_EQ(obstacle->isInCrowd(), obstacleOn);
        auto* go = GameObject::Create("Walker");
        go->transform()->SetPosition({-15, 0, 0});
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->radius = 0.4f;
        EXPECT_TRUE(agent->SetDestination({15, 0, 0}));
        float closest = 1e9f;
        for (int i = 0; i < 800; ++i) {
            Frames(1);
            Vector3 p = go->transform()->position();
            // The car stands at the origin, so the horizontal length of p is the distance to its
            // centre; height is left out.
            closest = std::min(closest, std::hypot(p.x, p.z));
        }
        EXPECT_GT(go->transform()->position().x, 14) << "obstacle " << obstacleOn;
        // Removes the walker at once, so the first one does not stand at the goal when the second
        // arrives.
        DestroyImmediate(go);
        return closest;
    };
    EXPECT_LT(walkPast(false), 0.5f);  // straight through where the car would be
    // The centre of the walker must stay outside the car's footprint; the first run proves that it
    // would otherwise pass within 0.5 m.
    EXPECT_GT(walkPast(true), obstacle->footprintRadius());
}
