// Pedestrians: the bump table (100 / 150 / 2500, with and without alwaysAllive), a weapon hit
// that keeps them down for 30 s without the event, crossings walked at half speed, destinations
// among the pedestrian points only, and the one error for a pedestrian off the mesh.
#include "LifeFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/OffMeshLink.h"
#include "game/citylife/Civilian.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/Weapon.h"

namespace game::test {
namespace {

using engine::Vector3;

// Knocks pedestrians down and walks them over small navigation meshes, stepping simulated time and
// reading their state. The mesh and the death event are global, so both are reset around each
// test, and the fixture counts the event in a member. The walking tests lay planes first, build
// the mesh from the scene, and then let a walker look for points; the bump and hit tests need no
// mesh at all. Time limits are checked just before and just after they are due.
class Civilians : public LifeTest {
protected:
    void SetUp() override {
        LifeTest::SetUp();
        engine::NavMesh::Clear();
        // The tag made from this fixture and the number 1 is the handle for taking the listener
        // off again, so TearDown must use the same pair.
        GlobalEvents::onCivilianDead.Add(
            engine::DelegateKey::Tag(this, 1),
            [this](engine::GameObject*, engine::GameObject*) { ++deaths; });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture; left in the global event, it would be
        // called after the fixture is gone.
        GlobalEvents::onCivilianDead.Remove(engine::DelegateKey::Tag(this, 1));
        LifeTest::TearDown();
        engine::NavMesh::Clear();
    }
    Civilian* Walker(Vector3 at, bool alwaysAllive = true) {
        auto* go = engine::GameObject::Create("Walker");
        // Kept inactive until the agent, the collider and the fields are in place, so that the
        // pedestrian wakes with all of them set.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::NavMeshAgent>()->speed = 2;
        go->AddComponent<engine::CapsuleCollider>();
        auto* c = go->AddComponent<Civilian>();
        c->alwaysAllive = alwaysAllive;
        // The mask holds one bit per layer, so the layer's index is shifted into place; it must
        // match the default layer that Point uses.
        c->pointMask.value = 1 << Layer("PedestrianPoint");
        go->SetActive(true);
        return c;
    }
    void Plane(Vector3 at, float size) {
        auto* go = engine::GameObject::Create("Pavement");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<engine::NavMeshSource>();
        s->shape = engine::NavMeshSource::Shape::Plane;
        s->size = {size, 0, size};
    }
    engine::GameObject* Point(Vector3 at, const char* layer = "PedestrianPoint") {
        auto* go = engine::GameObject::Create("Point");
        go->SetLayer(Layer(layer));
        go->transform()->SetPosition(at);
        go->AddComponent<CivilianPoint>();
        return go;
    }
    int deaths = 0;
};

TEST_F(Civilians, BumpTableKnocksDownAndGetsUpByTheImpact) {
    // The time down is 30 s × impulse / 2000: 150 gives 2.25 s and 1000 gives 15 s. 2500 would
    // give 37.5 s but is capped at 30 s, or lasts for good when alwaysAllive is off.
    struct Case {
        float impulse;
        bool alwaysAllive;
        bool down;
        float getUp;  // seconds; < 0 stays down
    } cases[] = {{100, true, false, 0},
                 {150, true, true, 2.25f},
                 {1000, false, true, 15},
                 {2500, true, true, 30},
                 {2500, false, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.impulse << (c.alwaysAllive ? " always" : ""));
        Civilian* civ = Walker({0, 0, 0}, c.alwaysAllive);
        Frames(1);
        // The count runs on through all the cases, so each one compares with its own start.
        const int before = deaths;
        civ->OnImpact(c.impulse, nullptr);
        EXPECT_EQ(civ->IsKnockedOut, c.down);
        EXPECT_EQ(deaths - before, c.down ? 1 : 0);
        if (!c.down) {
            engine::Destroy(civ->gameObject());
            continue;
        }
        // Stage -1 goes with being down, and getting up returns it to 0; the collider is off for
        // the same span.
        EXPECT_EQ(civ->stage, -1);
        EXPECT_FALSE(civ->ownCollider->enabled());
        if (c.getUp < 0) {
            // Longer than the 30 s cap, so a walker still down here is not merely waiting for its
            // longest delay.
            Seconds(40);
            EXPECT_TRUE(civ->IsKnockedOut) << "a deadly bump keeps it down";
        } else {
            Seconds(c.getUp - 0.1f);
            EXPECT_TRUE(civ->IsKnockedOut);
            Seconds(0.2f);
            EXPECT_FALSE(civ->IsKnockedOut);
            EXPECT_EQ(civ->stage, 0);
            EXPECT_TRUE(civ->ownCollider->enabled());
        }
        engine::Destroy(civ->gameObject());
        // Lets a frame pass before the next case puts its walker on the same spot.
        Frames(1);
    }
}

TEST_F(Civilians, ACarRunningIntoItsTriggerBumpsWithTheMomentumToCarryIt) {
    Civilian* civ = Walker({0, 0, 0});
    auto* civBody = civ->gameObject()->AddComponent<engine::Rigidbody>();
    civBody->isKinematic = true;
    // The impact counts this mass and not the car's: 1200 kg at 1 m/s would be far beyond the 150
    // that knocks down, while 70 is not.
    civBody->mass = 70;
    auto* car = engine::GameObject::Create("Car");
    car->transform()->SetPosition({0, 0, -5});
    auto* box = car->AddComponent<engine::BoxCollider>();
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->mass = 1200;
    body->useGravity = false;
    Frames(1);
    body->SetVelocity({0, 0, 1});  // 70 × 1 m/s: a nudge
    // The handler is called directly, so the car can stay 5 m away and only its velocity matters.
    civ->OnTriggerEnter(*box);
    EXPECT_FALSE(civ->IsKnockedOut);
    body->SetVelocity({0, 0, 3});  // 210: down for 30 × 210 / 2000 s
    civ->OnTriggerEnter(*box);
    EXPECT_TRUE(civ->IsKnockedOut);
    EXPECT_EQ(deaths, 1);
    EXPECT_NEAR(civ->getUpDelay, 3.15f, 1e-3f);
}

TEST_F(Civilians, ABumpWhileDownChangesNothing) {
    Civilian* civ = Walker({0, 0, 0}, false);
    Frames(1);
    civ->OnImpact(150, nullptr);
    Seconds(1);
    civ->OnImpact(2500, nullptr);  // would keep it down for good had it knocked it out
    // A hit that counted would set the 30 s delay, and the walker would still be down at the last
    // check.
    civ->Hit(nullptr, nullptr);
    EXPECT_EQ(deaths, 1);
    // Together with the first second this makes 2.4 s, just past the 2.25 s of the first bump.
    Seconds(1.4f);
    EXPECT_FALSE(civ->IsKnockedOut) << "still up after the first bump's 2.25 s";
}

TEST_F(Civilians, WeaponHitKeepsDownForThirtySecondsWithoutTheEvent) {
    Civilian* civ = Walker({0, 0, 0});
    Frames(1);
    civ->Hit(nullptr, nullptr);
    EXPECT_TRUE(civ->IsKnockedOut);
    EXPECT_EQ(deaths, 0);
    Seconds(29.9f);
    EXPECT_TRUE(civ->IsKnockedOut);
    Seconds(0.2f);
    EXPECT_FALSE(civ->IsKnockedOut);
}

TEST_F(Civilians, ABatSwingKnocksDownWithoutTheEvent) {
    Civilian* civ = Walker({0, 0, 0.6f});
    civ->ownCollider->isTrigger = true;  // as the city's pedestrians are
    // The collider is already awake, so the changed trigger flag has to be announced to take
    // effect.
    civ->ownCollider->FieldsChanged();
    auto* go = engine::GameObject::Create("Bat");
    go->SetActive(false);
    auto* bat = go->AddComponent<WeaponMeele>();
    // -1 sets every bit, so the swing can hit the walker whatever layer it is on.
    bat->mask = engine::LayerMask{-1};
    go->SetActive(true);
    Frames(1);
    bat->Fire();
    Seconds(0.6f);  // the hit comes halfway through the swing
    EXPECT_TRUE(civ->IsKnockedOut);
    EXPECT_EQ(civ->getUpDelay, Civilian::MAX_KNOCK_OUT_TIME);
    EXPECT_EQ(deaths, 0);
}

TEST_F(Civilians, OffTheMeshIsTheOneErrorLoggedOnceAndRetried) {
    Plane({0, 0, 0}, 20);
    ASSERT_TRUE(engine::NavMesh::BuildFromScene(*scene, "").ok);
    Civilian* civ = Walker({0, 0, 200});  // far from any walkable surface
    // Time enough for several tries, so that a message repeated on each of them would show in the
    // count.
    Seconds(5);
    EXPECT_TRUE(log.Contains("Walker : Civilian is not in Nav Mesh", engine::LogLevel::Error));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "said once, not every tick";
    // Moved onto the mesh, it walks on by itself: the routine kept trying.
    Point({5, 0, 8});
    // Only the position changes; nothing tells the pedestrian to start again.
    civ->transform()->SetPosition({0, 0, 0});
    Seconds(3);
    EXPECT_TRUE(civ->agent->isOnNavMesh());
    EXPECT_TRUE(civ->agent->hasPath());
}

TEST_F(Civilians, DestinationsAreThePedestrianPointsOnly) {
    Plane({0, 0, 0}, 60);
    ASSERT_TRUE(engine::NavMesh::BuildFromScene(*scene, "").ok);
    Point({0, 0, 20});
    // It is about 11 m away against 20 m, so a search that ignored the mask and took the nearest
    // would pick it.
    Point({10, 0, 5}, "Default");  // nearer, but not a pedestrian point
    Civilian* civ = Walker({0, 0, 0});
    Seconds(1);
    ASSERT_TRUE(civ->agent->hasPath());
    EXPECT_NEAR(Vector3::Distance(civ->agent->destination(), {0, 0, 20}), 0, 0.5f);
}

TEST_F(Civilians, AStandingAgentHasSpeedZeroNotNaN) {
    Civilian* civ = Walker({0, 0, 0});
    // The animation speed is velocity over agent speed, which would be 0 / 0 here.
    civ->agent->speed = 0;
    Frames(2);
    EXPECT_EQ(civ->speed(), 0.0f);
    EXPECT_EQ(civ->animSpeed, 0.0f);
}

TEST_F(Civilians, ACrossingWhosePathIsLostIsSaidOnceAndWalkedOn) {
    Plane({0, 0, 0}, 20);
    Plane({34, 0, 0}, 20);
    auto* link = engine::GameObject::Create("Crossing")->AddComponent<engine::OffMeshLink>();
    // The link spans the gap between the two planes from x = 9 to x = 25, so 16 m have to be
    // crossed on it.
    link->start = {9, 0, 0};
    link->end = {25, 0, 0};
    ASSERT_TRUE(engine::NavMesh::BuildFromScene(*scene, "").ok);
    Point({36, 0, 0});
    Civilian* civ = Walker({-5, 0, 0});
    civ->transform()->SetEulerAngles({0, 90, 0});
    // Gives up after 1500 frames, or 30 s, so that a walker who never reaches the link fails the
    // next check instead of hanging the test.
    int guard = 0;
    while (!civ->agent->isOnOffMeshLink() && ++guard < 1500) Frames(1);
    ASSERT_TRUE(civ->agent->isOnOffMeshLink());
    // Takes the path away in the middle of the crossing, while the agent is still on the link.
    civ->agent->ResetPath();
    Seconds(2);
    EXPECT_TRUE(log.Contains("Walker : Civilian is on a crossing without a path",
                             engine::LogLevel::Warning));
    // The 16 m of the link take 16 s at the halved speed of 1 m/s, which leaves some seconds to
    // choose a new destination.
    Seconds(20);
    EXPECT_GT(civ->transform()->position().x, 24.0f) << "over the crossing";
    EXPECT_TRUE(civ->agent->hasPath()) << "and on to a new destination";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(Civilians, CrossingsAreWalkedAtHalfSpeed) {
    Plane({0, 0, 0}, 20);
    Plane({34, 0, 0}, 20);
    auto* link = engine::GameObject::Create("Crossing")->AddComponent<engine::OffMeshLink>();
    link->start = {9, 0, 0};
    link->end = {25, 0, 0};
    ASSERT_TRUE(engine::NavMesh::BuildFromScene(*scene, "").ok);
    Point({36, 0, 0});
    Civilian* civ = Walker({-5, 0, 0});
    civ->transform()->SetEulerAngles({0, 90, 0});  // facing the far side
    float onLinkFrames = 0, startX = 0, endX = 0, animOnLink = 0, walkSpeed = 0;
    // At most 40 s: about 7 s to the link at 2 m/s and 16 s over it, with the rest in reserve.
    for (int i = 0; i < 2000; ++i) {
        Frames(1);
        const float x = civ->transform()->position().x;
        if (civ->agent->isOnOffMeshLink()) {
            // A count of 0 marks the first frame on the link, so the start is taken once while the
            // end moves along.
            if (onLinkFrames == 0) startX = x;
            endX = x;
            ++onLinkFrames;
            EXPECT_NEAR(civ->agent->speed, 1.0f, 1e-4f);
            animOnLink = civ->animSpeed;
        } else if (onLinkFrames == 0) {
            // Sampled only before the link, so the walk after it cannot raise the figure.
            walkSpeed = std::max(walkSpeed, civ->agent->velocity().magnitude());
        } else if (x > 30) {
            break;
        }
    }
    // Also keeps the division below from having a zero divisor.
    ASSERT_GT(onLinkFrames, 0) << "the walker reached the crossing";
    const float linkSpeed = (endX - startX) / (onLinkFrames * 0.02f);
    EXPECT_NEAR(linkSpeed, 1.0f, 0.15f) << "half of its walking speed of 2 m/s; " << startX
                                        << " to " << endX << " in " << onLinkFrames << " frames";
    EXPECT_NEAR(walkSpeed, 2.0f, 0.2f);
    // On the link both the velocity and the agent's speed are 1, so the ratio is 1 and the halving
    // makes it 0.5.
    EXPECT_NEAR(animOnLink, 0.5f, 0.08f) << "velocity ÷ speed, halved on the link";
    EXPECT_NEAR(civ->agent->speed, 2.0f, 1e-4f) << "back to its own speed after the crossing";
}

}  // namespace
}  // namespace game::test
