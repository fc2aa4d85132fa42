// Trailers: hitching within reach, the joint and the towing car's drive, and the heavy parked
// state an unhitched trailer keeps.
#include "VehiclesFixture.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/Trailer.h"
#include "game/vehicles/TrailerConnection.h"
#include "game/vehicles/TrailerInteractiveThumb.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Fixture for a trailer and the car that tows it. MakeTrailer and MakeCar build the two halves of
// a hitch apart from each other, and a test runs a frame or two so they have started before it
// connects them. It then drives the pair through TrailerConnection or the trailer's button and
// reads the result from the trailer, its body, joint and wheels.
class Trailers : public VehiclesTest {
protected:
    static constexpr float kMass = 400;

    void SetUp() override {
        VehiclesTest::SetUp();
        // The box is 1 m thick and centred at y = -0.5, so its top face lies at y = 0. A car
        // placed at y = 0.5 starts with its 1 m box just touching it.
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
    }

    // A trailer whose origin (the coupling) is at `at`, its body behind it; wheels at the
    // given local x positions.
    Trailer* MakeTrailer(Vector3 at, std::vector<float> wheelXs = {-0.8f, 0.8f}) {
        GameObject* go = GameObject::Create("Trailer");
        go->SetActive(false);  // woken whole, as a scene wakes it
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Set before the trailer wakes, because the tests expect trailer->mass to hold this figure
        // and not the parked one.
        body->mass = kMass;
        go->AddComponent<engine::ConfigurableJoint>();
        GameObject* box = GameObject::Create("Box", go->transform());
        // The box reaches from z = -3.5 to -0.5, which leaves half a metre free between it and the
        // coupling at the origin.
        box->transform()->SetLocalPosition({0, 0.2f, -2});
        box->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.6f, 3};
        for (float x : wheelXs) {
            GameObject* w = GameObject::Create("Wheel", go->transform());
            w->transform()->SetLocalPosition({x, 0, -2});
            w->AddComponent<engine::WheelCollider>()->radius = 0.35f;
        }
        GameObject* thumb = GameObject::Create("Thumb", go->transform());
        auto* t = thumb->AddComponent<TrailerInteractiveThumb>();
        // Layer gives an index and the mask wants a bit, hence the shift. MakeCar puts its car on
        // the same layer, so the button can find it.
        t->carLayer = engine::LayerMask{1 << Layer("Car")};
        auto* trailer = go->AddComponent<Trailer>();
        go->SetActive(true);
        return trailer;
    }

    // A car on the Car layer with its hitch at the back; its body is a 1 m box at `at`.
    TrailerConnection* MakeCar(Vector3 at) {
        GameObject* car = GameObject::Create("Car");
        car->SetLayer(Layer("Car"));
        car->transform()->SetPosition(at);
        car->AddComponent<engine::Rigidbody>()->mass = 1200;
        car->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        controller = AddController(car);
        GameObject* anchor = GameObject::Create("Hitch Anchor", car->transform());
        // The car's rear face is at z = -0.5, so the anchor sits 0.1 m clear of it. The joint test
        // expects this same -0.6 as the connected anchor.
        anchor->transform()->SetLocalPosition({0, 0, -0.6f});
        auto* hitch = car->AddComponent<TrailerConnection>();
        hitch->anchor.Reset(anchor->transform());
        return hitch;
    }

    static TrailerInteractiveThumb* Thumb(Trailer* t) {
        return t->GetComponentInChildren<TrailerInteractiveThumb>();
    }

    // Belongs to the car made last by MakeCar and is null before that.
    engine::VehicleController* controller = nullptr;
};

TEST_F(Trailers, StartsParkedHeavyAndStillWithItsWheelsOff) {
    Trailer* trailer = MakeTrailer({0, 0.5f, 0});
    Frames(2);
    EXPECT_FALSE(trailer->enabled());
    EXPECT_FALSE(trailer->IsConnected());
    EXPECT_FLOAT_EQ(trailer->mass, kMass);
    // The trailer keeps its own mass apart from the body's, so the parked factor can be applied
    // and taken off again without losing the 400.
    EXPECT_FLOAT_EQ(trailer->rigid->mass, Trailer::kParkedMassFactor * kMass);
    for (auto& w : trailer->wheelColliders) EXPECT_FALSE(w->enabled());
}

TEST_F(Trailers, TheButtonHitchesWithinReachAndOtherwiseChangesNothing) {
    struct Case {
        float gap;  // from the button to the car's nearest face
        bool hitched;
    } cases[] = {{9.0f, true}, {11.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        engine::World::Reset();
        LoadLayers();
        Trailer* trailer = MakeTrailer({0, 0.5f, 0});
        // The gap is measured to the car's near face, half a metre from its centre: a gap of 9
        // puts the centre at x = 9.5. The button sits at the trailer's origin, so the two cases
        // bracket the reach between 9 and 11 m.
        MakeCar({c.gap + 0.5f, 0.5f, 0});
        Frames(2);
        Thumb(trailer)->OnInteract();
        EXPECT_EQ(trailer->IsConnected(), c.hitched);
        EXPECT_EQ(trailer->enabled(), c.hitched);
    }
}

TEST_F(Trailers, HitchingLocksTheJointToTheCarAndUnhitchingFreesIt) {
    Trailer* trailer = MakeTrailer({0, 0.5f, 0});
    TrailerConnection* hitch = MakeCar({5, 0.5f, 0});
    Frames(2);
    std::vector<bool> changes;
    // Records each change in order, so a missing or doubled notification shows up as well as a
    // wrong one.
    trailer->onConnectionStateChanged.AddListener([&](Trailer* t, bool on) {
        EXPECT_EQ(t, trailer);
        changes.push_back(on);
    });

    hitch->Connect(trailer);
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_EQ(trailer->Connection.Get(), hitch);
    EXPECT_EQ(hitch->trailer.Get(), trailer);
    EXPECT_EQ(trailer->transform()->parent(), hitch->transform());
    // Connecting moves the trailer, not the car: it goes from x = 0 to the anchor at (5, 0.5,
    // -0.6).
    EXPECT_NEAR(Vector3::Distance(trailer->transform()->position(), hitch->anchor->position()), 0,
                1e-4f);
    auto* joint = trailer->joint.Get();
    EXPECT_EQ(joint->connectedBody.Get(), hitch->GetComponent<engine::Rigidbody>());
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    // Expressed in the car's own space, so the car standing at x = 5 does not enter into it.
    EXPECT_NEAR(joint->connectedAnchor.z, -0.6f, 1e-4f);
    EXPECT_EQ(joint->xMotion, engine::ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->angularZMotion, engine::ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->angularXMotion, engine::ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(trailer->rigid->mass, kMass);
    EXPECT_FLOAT_EQ(trailer->antiRoll, controller->antiRollFrontHorizontal());
    for (auto& w : trailer->wheelColliders) EXPECT_TRUE(w->enabled());

    // A second trailer finds the hitch taken.
    Trailer* other = MakeTrailer({-5, 0.5f, 0});
    Frames(1);
    // The refusal must leave both sides alone: the newcomer stays unhitched and the hitch keeps
    // its first trailer.
    hitch->Connect(other);
    EXPECT_FALSE(other->IsConnected());
    EXPECT_EQ(hitch->trailer.Get(), trailer);

    hitch->Disconnect();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(trailer->IsConnected());
    EXPECT_EQ(trailer->transform()->parent(), nullptr);
    EXPECT_EQ(joint->connectedBody.Get(), nullptr);
    EXPECT_EQ(joint->zMotion, engine::ConfigurableJointMotion::Free);
    EXPECT_FLOAT_EQ(trailer->rigid->mass, Trailer::kParkedMassFactor * kMass);
    hitch->Disconnect();  // a free hitch: nothing more
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(Trailers, UnhitchingPullsTheTrailerHalfAMetreBackOverThreeTenths) {
    Trailer* trailer = MakeTrailer({0, 0.5f, 0});
    TrailerConnection* hitch = MakeCar({5, 0.5f, 0});
    Frames(2);
    hitch->Connect(trailer);
    Frames(5);
    hitch->Disconnect();
    Frames(1);  // the movement starts a frame later
    Vector3 from = trailer->transform()->position();
    Vector3 back = -trailer->transform()->forward();
    Frames(8);  // 0.16 s: part of the way
    // Only movement along the trailer's backward axis counts, so settling on the ground does not
    // blur the figure. At 0.16 s of the 0.3 s the pull must have begun but not finished.
    float midway = Vector3::Dot(trailer->transform()->position() - from, back);
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 0.5f);
    // By now 28 frames, or 0.56 s, have passed since the starting point was taken, well beyond the
    // end of the pull.
    Frames(20);
    Vector3 moved = trailer->transform()->position() - from;
    EXPECT_NEAR(Vector3::Dot(moved, back), TrailerConnection::kPullBack, 0.05f);
}

TEST_F(Trailers, HitchedWheelsTakeATenthOfTheCarsDrive) {
    Trailer* trailer = MakeTrailer({0, 0.5f, 0});
    TrailerConnection* hitch = MakeCar({5, 0.5f, 0});
    Frames(2);
    hitch->Connect(trailer);
    controller->SetEngineTorque(400);
    controller->SetInputs(0.5f, 0, 0);
    Frames(1);
    // 400 of engine torque at half input gives 200, and a tenth of that is 20. Each wheel gets the
    // full 20; it is not shared out between them.
    for (auto& w : trailer->wheelColliders) EXPECT_FLOAT_EQ(w->motorTorque, 20.0f);
    hitch->Disconnect();
    // Checked without running a frame, so it is the unhitching itself that must clear the torque,
    // not a later update.
    for (auto& w : trailer->wheelColliders) EXPECT_FLOAT_EQ(w->motorTorque, 0.0f);
}

TEST_F(Trailers, WheelsSplitBySideAndAnOddOneOutHasNoPartner) {
    Trailer* trailer = MakeTrailer({0, 0.5f, 0}, {-0.8f, 0.8f, -0.8f});
    TrailerConnection* hitch = MakeCar({5, 0.5f, 0});
    Frames(2);
    // Wheels at negative local x count as left. Two of the three are at -0.8, so only one left
    // wheel has a partner on the right.
    EXPECT_EQ(trailer->leftWheelColliders.size(), 2u);
    EXPECT_EQ(trailer->rightWheelColliders.size(), 1u);
    hitch->Connect(trailer);
    Seconds(1);  // anti-roll over the one pair only; the odd wheel is skipped
    EXPECT_TRUE(trailer->IsConnected());
    // An upward component above 0.9 allows a tilt of about 25 degrees, so this catches a trailer
    // that tips over and ignores small sway.
    EXPECT_GT(trailer->transform()->up().y, 0.9f);
}

}  // namespace
}  // namespace game::test
