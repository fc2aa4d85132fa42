// Rigid bodies: resting on the ground, kinematic switching, teleports, force modes,
// constraints, joints and bit-identical repeat runs.
#include "PhysicsFixture.h"

#include <cstring>

#include "engine/physics/ConfigurableJoint.h"

namespace engine::test {

namespace {
// The collider keeps its default size, a unit cube going by the rest height of 0.5 checked below.
Rigidbody* DropBox(Vector3 at, float mass = 1) {
    GameObject* go = GameObject::Create("Crate");
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    go->AddComponent<BoxCollider>();
    return rb;
}
}  // namespace

TEST_F(PhysicsTest, BoxDroppedOnStaticGroundComesToRest) {
    Ground();
    Rigidbody* rb = DropBox({0, 5, 0});
    // 3 s in all: the 4.5 m fall takes about 0.96 s, which leaves two seconds to settle.
    Steps(150);
    Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    // Sleep is tested apart from stopping, after two more seconds at rest.
    Steps(100);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(PhysicsTest, KinematicSwitchHoldsTheBodyAndReleasesIt) {
    Rigidbody* rb = DropBox({0, 5, 0});
    Steps(10);
    rb->isKinematic = true;
    Steps(1);
    // Read after a step with the switch on, so the comparison below spans kinematic steps only.
    float held = rb->transform()->position().y;
    Steps(50);
    EXPECT_FLOAT_EQ(rb->transform()->position().y, held);
    rb->isKinematic = false;
    // 0.2 s of fall from rest is about 0.5 * 9.81 * 0.04 = 0.2, so the 0.1 asked for is reached
    // even if the body kept no speed from before the switch.
    Steps(10);
    EXPECT_LT(rb->transform()->position().y, held - 0.1f);
}

TEST_F(PhysicsTest, PoseSetFromCodeTeleportsTheBody) {
    Ground();
    Rigidbody* rb = DropBox({0, 0.5f, 0});
    Steps(5);
    rb->transform()->SetPosition({10, 3, 0});
    // One step of gravity from rest lowers the body by only about 9.81 * 0.02 * 0.02 = 0.004, so a
    // y above 2.9 shows that the new pose was taken over and not overwritten by the simulated one.
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().x, 10.0f, 1e-4f);
    EXPECT_GT(rb->transform()->position().y, 2.9f);
    // A child collider moves with its body.
    GameObject* child = Box("Child", {10, 3, 2}, {1, 1, 1}, rb->transform());
    Steps(1);
    // The child has no Rigidbody of its own, so its collider has to find the one on its parent.
    EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), rb);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    // Force and Impulse divide by the mass, the other two ignore it; Force and Acceleration also
    // scale with the step time. In table order a push of 10 on 2 kg gives 0.1, 0.2, 5 and 10.
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of a 10 N "push" on 2 kg
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        // A new world per case, so the velocity read is the work of one push and no earlier crate
        // is in the way.
        World::Reset();
        Rigidbody* rb = DropBox({0, 10, 0}, 2.0f);
        rb->useGravity = false;
        rb->angularDrag = 0;
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(PhysicsTest, ForceAtPositionSpinsAndConstraintsFreeze) {
    Rigidbody* rb = DropBox({0, 10, 0});
    rb->useGravity = false;
    Steps(1);
    // The lever is +x and the push +z, so the torque (1,0,0) x (0,0,50) = (0,-50,0) turns the body
    // about y alone. The check takes the absolute value and so does not depend on the sign.
    rb->AddForceAtPosition({0, 0, 50}, rb->transform()->position() + Vector3{1, 0, 0},
                           ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(std::fabs(rb->angularVelocity().y), 1.0f);
    // Spin adds no velocity at the centre of mass, so the point velocity there must equal the
    // linear one.
    EXPECT_NEAR(rb->GetPointVelocity(rb->worldCenterOfMass()).z, rb->velocity().z, 1e-4f);

    rb->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ;
    // Clears what the first push left, so the checks below see the second push only.
    rb->SetAngularVelocity({});
    rb->SetVelocity({});
    Steps(1);
    rb->AddForceAtPosition({3, 0, 50}, rb->transform()->position() + Vector3{1, 0, 0},
                           ForceMode::Impulse);
    Steps(1);
    // Frozen axes must be exactly zero, not just small, hence no tolerance here. The x axis stays
    // free: an impulse of 3 on 1 kg gives about 3.
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
    EXPECT_EQ(rb->velocity().z, 0.0f);
    EXPECT_GT(rb->velocity().x, 1.0f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesDynamicBodies) {
    Ground();
    Rigidbody* crate = DropBox({0, 0.5f, 0});
    GameObject* pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 2});
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    for (int i = 0; i < 60; ++i) {
        // 0.05 per step is 2.5 m/s. The last target is -3 + 0.05 * 59 = -0.05, which puts the
        // pusher's front face at 0.45 and a crate pushed ahead of it at about 0.95, well past the
        // 0.4 checked.
        rb->MovePosition({-3.0f + 0.05f * static_cast<float>(i), 1, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, -3.0f + 0.05f * 59, 1e-4f);
    EXPECT_GT(crate->transform()->position().x, 0.4f);
}

TEST_F(PhysicsTest, SameScriptedForcesGiveBitIdenticalPoses) {
    auto run = [] {
        // The reset is part of the run, so both runs start from the same state.
        World::Reset();
        Ground();
        std::vector<Rigidbody*> bodies;
        // Columns 0.7 apart are closer than the crates are wide and each crate starts 1.1 higher
        // than the last, so they land on each other off centre and the run is full of contacts.
        for (int i = 0; i < 6; ++i)
            bodies.push_back(DropBox({static_cast<float>(i % 3) * 0.7f, 1.0f + i * 1.1f, 0}));
        for (int step = 0; step < 120; ++step) {
            // The push depends on the step index alone, with no clock or random source, and goes
            // to the six crates in turn.
            bodies[static_cast<size_t>(step % 6)]->AddForce(
                {std::sin(static_cast<float>(step)) * 20.0f, 0, 5}, ForceMode::Force);
            World::Get().Tick(0.02f);
        }
        std::vector<float> out;
        for (Rigidbody* rb : bodies) {
            Vector3 p = rb->transform()->position();
            Quaternion q = rb->transform()->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Compares bits, which is stricter than comparing values: 0.0 and -0.0 would count as
    // different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(PhysicsTest, JointHoldsBodyUnderAnchorAndBreaks) {
    GameObject* weight = Box("Weight", {0, 5, 0}, {1, 1, 1});
    auto* rb = weight->AddComponent<Rigidbody>();
    auto* joint = weight->AddComponent<ConfigurableJoint>();
    joint->anchor = {0, 0.5f, 0};  // top of the box, held in the world
    joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
    Steps(100);
    // Hangs from the top face: the centre stays within a little of where it started.
    EXPECT_NEAR(weight->transform()->position().y, 5.0f, 0.05f);
    EXPECT_FALSE(joint->broken());

    joint->breakForce = 1.0f;  // far below its weight
    Steps(5);
    EXPECT_TRUE(joint->broken());
    // Falling below 4 takes about 0.45 s, more than the 0.4 s run here, so the joint must already
    // have let go during the five steps before.
    Steps(20);
    EXPECT_LT(weight->transform()->position().y, 4.0f);
    (void)rb;
}

TEST_F(PhysicsTest, FreeJointLetsBodyFall) {
    GameObject* weight = Box("Weight", {0, 5, 0}, {1, 1, 1});
    weight->AddComponent<Rigidbody>();
    auto* joint = weight->AddComponent<ConfigurableJoint>();
    joint->SetAllMotions(ConfigurableJointMotion::Free);
    Steps(25);
    // 25 steps are 0.5 s, hence the 0.25 for t squared and a fall of about 1.23. The tolerance
    // leaves room for stepwise integration, which gives about 1.28 when velocity is updated before
    // position.
    EXPECT_NEAR(weight->transform()->position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
}

}  // namespace engine::test
