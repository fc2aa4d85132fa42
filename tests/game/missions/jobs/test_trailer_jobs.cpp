// The trailer jobs: the goal's marker follows the trailer's hitch, the cash machine loads only
// onto a hitched trailer, and every end unhitches and parks everything back without leaving a
// marker behind.
#include "JobsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/jobs/TrailerMissions.h"
#include "game/ui/ButtonThumbs.h"
#include "game/vehicles/TrailerConnection.h"
#include "game/vehicles/TrailerInteractiveThumb.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

// Adds a car with a hitch and flat ground to the jobs scene. The tests call Connect and Disconnect
// on the hitch themselves, so the hitched state changes at a known line and its effects can be
// checked before a tick runs.
class TrailerJobs : public JobsFixture {
protected:
    // The Trailer component goes on last, when the body, the joint, the box child and the thumb
    // child are already there for it to find.
    static Trailer* MakeTrailer(engine::Transform* parent, const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>()->mass = 300;
        go->AddComponent<engine::ConfigurableJoint>();
        GameObject::Create("Box", go->transform())->AddComponent<engine::BoxCollider>();
        GameObject::Create("Hitch Thumb", go->transform())->AddComponent<TrailerInteractiveThumb>();
        return go->AddComponent<Trailer>();
    }
    static GameObject* Goal(engine::Transform* parent, const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name, parent);
        // A world position, even under a parent: the slot at (0, 1.2, -2) below a trailer at (0,
        // 0.5, 0) sits 0.7 above and 2 behind the trailer's origin.
        go->transform()->SetPosition(at);
        return go;
    }
    void SetUp() override {
        JobsFixture::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        // A box 1 high with its centre at -0.5 has its top at y = 0, which is the floor for bodies
        // while the world ticks.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        GameObject* car = GameObject::Create("Car");
        car->transform()->SetPosition({50, 0.5f, 0});
        car->AddComponent<engine::Rigidbody>()->mass = 1200;
        GameObject* anchor = GameObject::Create("Hitch", car->transform());
        // A local position on a child of the car, so the anchor keeps its place behind the car
        // wherever that moves.
        anchor->transform()->SetLocalPosition({0, 0, -2.5f});
        hitch = car->AddComponent<TrailerConnection>();
        hitch->anchor.Reset(anchor->transform());
    }
    TrailerConnection* hitch = nullptr;
};

TEST_F(TrailerJobs, TheCashMachineGoesOnAHitchedTrailerAndTheMarkerFollowsTheGoal) {
    auto* job = AddJob<StealingATM>("atm_theft", [](StealingATM& m, GameObject* root) {
        // Keeps the clock off at the start, so that the active timer checked after the loading
        // can't come from StartMission.
        m.startTimerAtStart = false;
        m.trailer.Reset(MakeTrailer(root->transform(), "ATM Trailer", {0, 0.5f, 0}));
        // The slot is a child of the trailer: a machine parented to it travels along.
        m.stealedAtmContainer.Reset(
            Goal(m.trailer->transform(), "ATM Slot", {0, 1.2f, -2})->transform());
        GameObject* atm = Goal(root->transform(), "Cash Machine", {20, 0, 5});
        GameObject::Create("Thumb", atm->transform())->AddComponent<InteractiveButtonThumb>();
        m.atm.Reset(atm->AddComponent<InteractiveObject>());
        m.endTrigger.Reset(root->transform()->Find("Finish"));
    });
    // Places and balance are taken before the start; they are what the finish is measured against.
    const Vector3 atmAt = job->atm->transform()->position();
    const Vector3 trailerAt = job->trailer->transform()->position();
    const int before = money->Money();
    job->StartMission();
    // The whole list is compared, here and below, so each step must also have removed the previous
    // marker and not just added its own.
    EXPECT_EQ(Marked(), std::vector<std::string>{"ATM Trailer"});
    EXPECT_FALSE(job->atmThumb->gameObject()->activeSelf());
    job->OnAtmInteract();  // not hitched: nothing
    EXPECT_FALSE(job->IsAtmInTrailer);

    // Hitching moves the goal on to the machine and shows its thumb within the same call; no tick
    // is needed.
    hitch->Connect(job->trailer.Get());
    EXPECT_EQ(Marked(), std::vector<std::string>{"Cash Machine"});
    EXPECT_TRUE(job->atmThumb->gameObject()->activeSelf());
    job->OnAtmInteract();
    EXPECT_TRUE(job->IsAtmInTrailer);
    EXPECT_TRUE(job->IsTimerActive) << "the clock starts with the machine loaded";
    EXPECT_EQ(job->atm->transform()->parent(), job->stealedAtmContainer.Get());
    EXPECT_EQ(Marked(), std::vector<std::string>{"Finish"});

    hitch->Disconnect();  // unhitched on the way: back to the trailer, the drop hidden
    EXPECT_EQ(Marked(), std::vector<std::string>{"ATM Trailer"});
    EXPECT_FALSE(job->endTrigger->gameObject()->activeSelf());
    // The machine stayed loaded through the unhitching, so hitching again leads straight to the
    // finish and not back to the machine.
    hitch->Connect(job->trailer.Get());
    EXPECT_EQ(Marked(), std::vector<std::string>{"Finish"});
    EXPECT_TRUE(job->endTrigger->gameObject()->activeSelf());

    // Finished while still hitched: the finish itself unhitches. The same event put a marker on
    // the trailer in mid-run, and here it must not.
    job->FinishMission(true);
    EXPECT_EQ(money->Money(), before + 4000);
    EXPECT_TRUE(Marked().empty()) << "the unhitch at the end leaves no marker";
    EXPECT_FALSE(job->trailer->IsConnected());
    // Checked before any tick, hence the tight tolerance; after a second of physics below, 0.05 is
    // allowed.
    EXPECT_LT(Vector3::Distance(job->trailer->transform()->position(), trailerAt), 1e-3f);
    EXPECT_LT(Vector3::Distance(job->atm->transform()->position(), atmAt), 1e-3f);
    // Back under the job. Left in the slot, the machine would go wherever the trailer goes.
    EXPECT_EQ(job->atm->transform()->parent(), job->transform());
    Run(1);  // the pull-back after the unhitch gives way to the parking
    EXPECT_LT(Vector3::Distance(job->trailer->transform()->position(), trailerAt), 0.05f);
}

TEST_F(TrailerJobs, ADeliveryEndingWhileHitchedParksTheTrailerWithoutAMarker) {
    auto* job =
        AddJob<TrailerTransportation>("delivery", [](TrailerTransportation& m, GameObject* root) {
            m.trailer.Reset(MakeTrailer(root->transform(), "Delivery Trailer", {0, 0.5f, 0}));
            m.endTrigger.Reset(root->transform()->Find("Finish"));
        });
    const Vector3 parked = job->trailer->transform()->position();
    // Kinematic until the start, so physics can't move the waiting trailer; the start releases it
    // for towing.
    EXPECT_TRUE(job->trailerRIg->isKinematic) << "parked: held in place";
    EXPECT_FALSE(job->thumb->gameObject()->activeSelf());
    job->StartMission();
    EXPECT_FALSE(job->trailerRIg->isKinematic);
    EXPECT_TRUE(job->thumb->gameObject()->activeSelf());
    // The drop stays hidden until the trailer is hitched, even though the job is running.
    EXPECT_FALSE(job->endTrigger->gameObject()->activeSelf());
    hitch->Connect(job->trailer.Get());
    EXPECT_TRUE(job->endTrigger->gameObject()->activeSelf());
    EXPECT_EQ(Marked(), std::vector<std::string>{"Finish"});

    const int before = money->Money();
    // A failed finish, to show that unhitching and parking don't depend on success; the balance
    // must stay as it was.
    job->FinishMission(false);
    EXPECT_EQ(money->Money(), before);
    EXPECT_TRUE(Marked().empty());
    EXPECT_FALSE(job->trailer->IsConnected());
    // The trailer has to be under the job again and back at its first place, although it ended the
    // run on the hitch.
    EXPECT_EQ(job->trailer->transform()->parent(), job->transform());
    EXPECT_FALSE(job->trailer->gameObject()->activeSelf()) << "put away while locked";
    EXPECT_LT(Vector3::Distance(job->trailer->transform()->position(), parked), 1e-3f);
}

}  // namespace
}  // namespace game::testing
