// The manager hiding and showing missions and switching global objects; owned objects; a
// trigger without a mission; mission people; target markers; the forced time of day.
#include "MissionFixture.h"
#include "engine/physics/Collider.h"
#include "game/camera/CameraTarget.h"
#include "game/missions/MissionHuman.h"
#include "game/vehicles/Weapon.h"

namespace game::testing {
namespace {

// Helpers for objects that belong to no single mission and for the manager. The tests add their
// missions first and the manager last, and count on it knowing them.
class ManagerAndPeople : public MissionFixture {
protected:
    // Sets any and leaves the owner empty, so the object is switched by what kind of mission runs,
    // not by one mission's state.
    MissionObject* Global(const std::string& name, bool supportOnline) {
        auto* mo = engine::GameObject::Create(name)->AddComponent<MissionObject>();
        mo->any = true;
        mo->supportOnline = supportOnline;
        return mo;
    }
    MissionManager* Manager() {
        return engine::GameObject::Create("Manager")->AddComponent<MissionManager>();
    }
};

// Each row starts one runner, checks what it hides, ends it and checks that everything is back.
TEST_F(ManagerAndPeople, ARunningMissionHidesTheOthersByTypeAndSwitchesGlobalObjects) {
    // A SIDE run hides the other missions but leaves global objects alone. An offline MAIN run
    // also switches off both globals, an online one spares the object with supportOnline, and an
    // INSTANT one changes nothing that lasts.
    const struct {
        Mission::Type type;
        bool online;
        bool othersHidden, plainGlobalOn, onlineGlobalOn;
    } cases[] = {
        {Mission::Type::SIDE, false, true, true, true},
        {Mission::Type::MAIN, false, true, false, false},
        {Mission::Type::MAIN, true, true, false, true},
        {Mission::Type::INSTANT, false, false, true, true},
    };
    for (const auto& c : cases) {
        // Type times ten plus the online flag tells the rows apart in a failure message, even the
        // two MAIN ones.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.online);
        // Builds the scene anew for each row; otherwise missions of earlier rows could be counted,
        // and the manager must know exactly three.
        SetUp();
        auto* runner = AddMission<PlainMission>("runner", [&](PlainMission& m) {
            m.type = c.type;
            m.isOnlineMission = c.online;
            m.lockMinutesAfterComplete = 0;
        });
        auto* main = AddMission<PlainMission>("main");
        auto* side =
            AddMission<PlainMission>("side", [](PlainMission& m) { m.type = Mission::Type::SIDE; });
        auto* plain = Global("Plain", false);
        auto* online = Global("Online", true);
        auto* manager = Manager();
        ASSERT_EQ(manager->missions.size(), 3u);
        ASSERT_EQ(MissionManager::Instance(), manager);

        runner->StartMission();
        // An INSTANT mission is over by the time StartMission returns, so there is no active one
        // left to see. The finish further down is skipped for the same reason.
        if (c.type != Mission::Type::INSTANT) {
            EXPECT_EQ(manager->activeMission.Get(), runner);
        }
        for (Mission* other : {static_cast<Mission*>(main), static_cast<Mission*>(side)}) {
            EXPECT_EQ(Trigger(*other, MissionTriggerType::START)->activeSelf(), !c.othersHidden);
            // A hidden mission is also marked Finished, though it hasn't run. Code that reads
            // Finished can't take it as proof of a completed run.
            EXPECT_EQ(other->Finished, c.othersHidden);
        }
        EXPECT_EQ(plain->gameObject()->activeSelf(), c.plainGlobalOn);
        EXPECT_EQ(online->gameObject()->activeSelf(), c.onlineGlobalOn);

        if (runner->Started) runner->FinishMission(false);
        EXPECT_EQ(manager->activeMission.Get(), nullptr);
        // The others return within the finish call itself, without a tick.
        for (Mission* other : {static_cast<Mission*>(main), static_cast<Mission*>(side)}) {
            EXPECT_TRUE(Trigger(*other, MissionTriggerType::START)->activeSelf());
            EXPECT_FALSE(other->Finished);
        }
        EXPECT_TRUE(plain->gameObject()->activeSelf());
        EXPECT_TRUE(online->gameObject()->activeSelf());
    }
}

// Two reasons keep the locked mission away: its own lock and the other run. When the first ends,
// the second must still hold.
TEST_F(ManagerAndPeople, ALockRunningOutWhileHiddenKeepsTheMissionHiddenUntilTheRunEnds) {
    auto* locked = AddMission<PlainMission>("locked", [](PlainMission& m) {
        m.type = Mission::Type::SIDE;
        m.lockMinutesAfterComplete = 0.01f;  // 0.6 s
    });
    auto* runner = AddMission<PlainMission>("runner");
    Manager();
    locked->StartMission();
    locked->FinishMission(true);
    runner->StartMission();
    // Moves the clock past the 0.6 s lock, then ticks, so that the mission has the chance to
    // notice and to bring itself back too early.
    engine::Clock::Advance(2 * Mission::TICKS_PER_SECOND);
    Run(2);
    EXPECT_FALSE(Trigger(*locked, MissionTriggerType::START)->activeSelf());
    EXPECT_TRUE(locked->Finished);
    // With the lock long over, the end of the run is enough to show the mission again at once.
    runner->FinishMission(true);
    EXPECT_TRUE(Trigger(*locked, MissionTriggerType::START)->activeSelf());
    EXPECT_FALSE(locked->Finished);
}

// Follows one object of the default type and one of DISABLE_OWNED through available, running and
// locked.
TEST_F(ManagerAndPeople, OwnedObjectsFollowTheirMissionsState) {
    auto* during = engine::GameObject::Create("During")->AddComponent<MissionObject>();
    auto* before = engine::GameObject::Create("Before")->AddComponent<MissionObject>();
    before->type = MissionObjectType::DISABLE_OWNED;
    auto* m = AddMission<PlainMission>("job", [&](PlainMission& x) {
        during->owner = &x;
        before->owner = &x;
    });
    // Setting the owner during the mission's set-up is enough to have both objects registered with
    // it.
    ASSERT_EQ(m->missionObjects.size(), 2u);
    // The pair holds during first, then before.
    const auto states = [&] {
        return std::pair{during->gameObject()->activeSelf(), before->gameObject()->activeSelf()};
    };
    EXPECT_EQ(states(), std::pair(false, true));  // available
    m->StartMission();
    EXPECT_EQ(states(), std::pair(true, false));  // running
    m->FinishMission(true);
    // The two types aren't plain opposites: after the finish both are off, and the DISABLE_OWNED
    // object doesn't return while the mission is locked.
    EXPECT_EQ(states(), std::pair(false, false));  // locked
}

TEST_F(ManagerAndPeople, ATriggerWithoutAMissionSaysSoOnceAndDoesNothing) {
    auto* go = engine::GameObject::Create("Lost Trigger");
    auto* trigger = go->AddComponent<MissionTrigger>();
    // Lets the collider's layer through, so that the missing mission is what stops the trigger and
    // not the mask.
    trigger->mask = engine::LayerMask{1};
    auto* other = engine::GameObject::Create("Player")->AddComponent<engine::BoxCollider>();
    trigger->OnTriggerEnter(*other);
    trigger->OnTriggerExit(*other);
    // The second entry meets the same lack of a mission and must stay silent, or the log would
    // fill with each passer-by.
    trigger->OnTriggerEnter(*other);
    int warnings = 0;
    for (auto& e : log.Entries())
        if (e.text.find("no mission") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ui->AttachedMission.Get(), nullptr);
}

TEST_F(ManagerAndPeople, HumansDieOnlyWhenHittableAndAliveAndResetBringsThemBack) {
    auto* go = engine::GameObject::Create("Victim");
    go->AddComponent<HumanAnimator>();
    auto* human = go->AddComponent<MissionHuman>();
    int deaths = 0;
    human->onDead.Subscribe(nullptr, [&](MissionHuman*) { ++deaths; });
    // Not hittable yet, so the blow is ignored: hittable has to be set before a person can be
    // killed.
    human->Hit(nullptr, nullptr);
    EXPECT_FALSE(human->IsDead);
    human->hittable = true;
    // As a weapon strikes it: through the one-operation contract.
    Hittable& struck = *human;
    // Two blows, one death: the second finds him dead already and must not raise onDead again.
    struck.Hit(nullptr, nullptr);
    struck.Hit(nullptr, nullptr);
    EXPECT_TRUE(human->IsDead);
    EXPECT_EQ(deaths, 1);
    // Stage -1 is the dead pose.
    EXPECT_EQ(human->animator->stage, -1);
    // Moved away after his death, so that the reset has to return him to the origin, where he was
    // created.
    go->transform()->SetPosition({5, 0, 5});
    human->defaultStage = 2;
    human->Reset();
    EXPECT_FALSE(human->IsDead);
    EXPECT_EQ(human->animator->stage, 2);
    EXPECT_EQ(go->transform()->position(), engine::Vector3::zero());
    // Setting the dead stage directly kills as well; no blow is needed.
    human->SetStage(-1);
    EXPECT_TRUE(human->IsDead);
}

TEST_F(ManagerAndPeople, ABatSwingStrikesAPersonWithNothingButHisColliderAndResetRevivesHim) {
    // A bat at the origin facing +Z; the person 0.6 m ahead, his collider on his own object.
    auto* batObject = engine::GameObject::Create("Bat");
    // Kept inactive until the mask is set, so the weapon first becomes active with its final
    // settings. The value -1 has every bit set and so takes in all layers.
    batObject->SetActive(false);
    auto* bat = batObject->AddComponent<WeaponMeele>();
    bat->mask = engine::LayerMask{-1};
    batObject->SetActive(true);
    auto* go = engine::GameObject::Create("Bandit");
    go->transform()->SetPosition({0, 0, 0.6f});
    // 0.4 deep around z = 0.6, so the near face is 0.4 in front of the bat.
    go->AddComponent<engine::BoxCollider>()->size = {0.6f, 2, 0.4f};
    go->AddComponent<HumanAnimator>();
    auto* human = go->AddComponent<MissionHuman>();
    human->hittable = true;
    // Dead is also the pose he is reset to: a reset person still stands up alive.
    human->defaultStage = -1;
    Run(0.1f);
    bat->Fire();
    // Gives the swing time to land before the result is read.
    Run(0.7f);
    EXPECT_TRUE(human->IsDead);
    // His default stage is -1, the value that kills when passed to SetStage. Reset must clear the
    // death all the same.
    human->Reset();
    EXPECT_FALSE(human->IsDead);
    human->Hit(nullptr, nullptr);
    EXPECT_TRUE(human->IsDead) << "struck again after the reset";
}

TEST_F(ManagerAndPeople, ADeadPersonsFigureLiesDownAndAResetStandsItUp) {
    auto* go = engine::GameObject::Create("Bandit");
    // Inactive while it is put together, so the model is assigned before the components become
    // active.
    go->SetActive(false);
    auto* figure = engine::GameObject::Create("Model", go->transform())->transform();
    go->AddComponent<HumanAnimator>()->model = figure;
    auto* human = go->AddComponent<MissionHuman>();
    human->hittable = true;
    go->SetActive(true);
    // The height of the figure's own up direction in the world: 1 when standing, 0 when lying
    // flat. Below 0.2 means tilted by more than about 78 degrees.
    auto upright = [&] { return figure->TransformDirection({0, 1, 0}).y; };
    EXPECT_NEAR(upright(), 1.0f, 1e-4f);
    human->Hit(nullptr, nullptr);
    EXPECT_LT(upright(), 0.2f) << "on his side";
    human->Reset();
    EXPECT_NEAR(upright(), 1.0f, 1e-4f);
    human->SetStage(3);  // a living pose keeps him up
    EXPECT_NEAR(upright(), 1.0f, 1e-4f);
}

// Two ways a walk is refused. MoveTo returns false in both, and the arrival event must not come,
// since a listener would take it as having got there.
TEST_F(ManagerAndPeople, AWalkThatCannotHappenEndsAtOnceWithoutArriving) {
    auto* human = engine::GameObject::Create("Walker")->AddComponent<MissionHuman>();
    int arrivals = 0;
    human->onReachDestination.Subscribe(nullptr, [&](MissionHuman*) { ++arrivals; });
    EXPECT_FALSE(human->MoveTo({10, 0, 0}));  // not walkable
    // Refused before an agent is even made. In the second case the agent exists but is left
    // disabled, as it has no mesh to stand on.
    EXPECT_FALSE(human->agent);
    human->walkable = true;
    EXPECT_FALSE(human->MoveTo({10, 0, 0}));  // no navigation mesh under him
    EXPECT_FALSE(human->IsWalking());
    ASSERT_TRUE(human->agent);
    EXPECT_FALSE(human->agent->enabled());
    Run(1);
    EXPECT_EQ(arrivals, 0);
}

// The last argument of ApplyTarget decides between adding a marker and replacing the newest one.
TEST_F(ManagerAndPeople, ANewTargetReplacesOnlyTheNewestMarkerUnlessMultiple) {
    auto* m = AddMission<PlainMission>("job");
    std::vector<engine::Transform*> places;
    for (int i = 0; i < 4; ++i)
        places.push_back(engine::GameObject::Create("P" + std::to_string(i))->transform());
    // Adds markers on P0, P1 and P2. The next call, without multiple, takes away P2 alone and adds
    // P3, which leaves P0, P1, P3.
    for (int i = 0; i < 3; ++i) m->ApplyTarget(places[i], "go", false, true);
    m->ApplyTarget(places[3], "go", false, false);
    // The lists and components are read after a tick, so that removed markers are really gone by
    // then.
    engine::World::Get().Tick(0.02f);
    ASSERT_EQ(m->camTargets.size(), 3u);
    EXPECT_EQ(m->camTargets[0]->gameObject(), places[0]->gameObject());
    EXPECT_EQ(m->camTargets[1]->gameObject(), places[1]->gameObject());
    EXPECT_EQ(m->camTarget()->gameObject(), places[3]->gameObject());
    EXPECT_EQ(places[2]->gameObject()->GetComponent<CameraTarget>(), nullptr);
    // No target and no multiple: the newest marker goes and none replaces it, 3 down to 2.
    m->ApplyTarget(nullptr, "", false, false);
    engine::World::Get().Tick(0.02f);
    EXPECT_EQ(m->camTargets.size(), 2u);
    m->ClearTargets();
    engine::World::Get().Tick(0.02f);
    EXPECT_TRUE(m->camTargets.empty());
    // The component must be off the object too, not just out of the mission's list.
    EXPECT_EQ(places[0]->gameObject()->GetComponent<CameraTarget>(), nullptr);
}

// Stands in for city life's sun: counts the updates it is given.
class FakeSun : public engine::Component {
public:
    std::string TypeName() const override { return "Sun"; }
    int updates = 0;
    // A disabled component gets no updates, so a count that stands still shows that the sun is
    // being held.
    void Update() override { ++updates; }
};

TEST_F(ManagerAndPeople, AForcedTimeOfDayHoldsTheSunWhileTheMissionRuns) {
    auto* sun = engine::GameObject::Create("Sun")->AddComponent<FakeSun>();
    const auto before = engine::Quaternion::Euler({25, 40, 0});
    sun->transform()->SetRotation(before);
    auto* m = AddMission<PlainMission>("night", [](PlainMission& x) {
        x.applyDayTime = true;
        x.dayTime = Mission::DayTime::NIGHT;
    });
    // The test doesn't assign the sun; the mission has to find it while it is being set up.
    ASSERT_EQ(m->sun.Get(), sun);
    m->StartMission();
    // Read after the start, so that the second of ticks below is measured from the moment the sun
    // was stopped.
    const int updates = sun->updates;
    EXPECT_FALSE(sun->enabled());
    const auto night = engine::Quaternion::Euler({-90, 0, 0});
    EXPECT_NEAR(engine::Quaternion::Angle(sun->transform()->rotation(), night), 0, 0.01);
    Run(1);
    EXPECT_EQ(sun->updates, updates);  // stands still
    m->FinishMission(true);
    // The finish gives back both things it took: the sun runs again and has the rotation from
    // before the start.
    EXPECT_TRUE(sun->enabled());
    EXPECT_NEAR(engine::Quaternion::Angle(sun->transform()->rotation(), before), 0, 0.01);
}

}  // namespace
}  // namespace game::testing
