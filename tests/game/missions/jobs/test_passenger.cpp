// The passenger ride's start by the horn: only from inside its circle, only while it can start,
// never again once started or after its object is switched off; and its fare by distance.
#include "JobsFixture.h"
#include "game/core/GlobalEvents.h"
#include "game/missions/jobs/PassengerMissions.h"

namespace game::testing {
namespace {

using engine::GameObject;

class Passenger : public JobsFixture {
protected:
    void SetUp() override {
        JobsFixture::SetUp();
        ride = AddJob<GirlMission>("taxi", [](GirlMission& m, GameObject* root) {
            m.type = Mission::Type::SIDE;
            m.startTrigger.Reset(root->transform()->Find("Start"));
            m.endTrigger.Reset(root->transform()->Find("Finish"));
            m.endTrigger->SetPosition({0, 0, 3000});  // 3 km away in a straight line
        });
    }
    static void Honk() { GlobalEvents::OnCarHorn(nullptr); }
    void Circle(bool in) { ride->OnPlayerInMissionTrigger(MissionTriggerType::START, in); }

    GirlMission* ride = nullptr;
};

TEST_F(Passenger, AHonkStartsTheRideOnlyInsideItsCircle) {
    Honk();
    EXPECT_FALSE(ride->Started);
    Circle(true);
    Circle(false);
    Honk();  // left the circle again
    EXPECT_FALSE(ride->Started);
    Circle(true);
    Honk();
    EXPECT_TRUE(ride->Started);
    EXPECT_EQ(GlobalEvents::onCarHorn.Count(), 0u) << "no longer listening once started";
}

TEST_F(Passenger, ALockedOrSwitchedOffRideIgnoresTheHorn) {
    Circle(true);
    ride->gameObject()->SetActive(false);  // the scene unloads, or the mission is put away
    EXPECT_EQ(GlobalEvents::onCarHorn.Count(), 0u);
    ride->gameObject()->SetActive(true);
    Circle(true);
    Honk();
    ASSERT_TRUE(ride->Started);
    ride->FinishMission(true);  // now locked
    Circle(true);
    Honk();
    EXPECT_FALSE(ride->Started);
    EXPECT_EQ(GlobalEvents::onCarHorn.Count(), 0u);
}

TEST_F(Passenger, WithoutPassengersNobodyWaitsAndTheFareFollowsTheDistance) {
    EXPECT_FALSE(ride->girl);  // no templates configured: guarded, no passenger
    ride->InitializeGirl(true);
    EXPECT_EQ(ride->Reward, 300) << "3 km at 100 per km";
}

}  // namespace
}  // namespace game::testing
