// The mission life cycle: the finish order, the lock after a finish (failed or not), the
// availability check on start, the first-time tutorial, INSTANT missions and the car whose part
// events a run listens to.
#include "MissionFixture.h"
#include "engine/ui/Selectable.h"
#include "game/core/ExtendedPrefs.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/GameController.h"

namespace game::testing {
namespace {

// Gathers events into the same journal that the fixture's missions log their hooks to, so one list
// shows how hooks, mission events and global buses interleave. Watch is called once the mission
// exists, and tests clear the journal before the step they examine.
class MissionLifecycle : public MissionFixture {
protected:
    // Every bus, event and hook of a finish, in the order they come.
    void Watch(Mission& m) {
        m.onStarted.Subscribe(nullptr, [this](Mission*) { journal.push_back("onStarted"); });
        m.onFinished.Subscribe(nullptr, [this](Mission*) { journal.push_back("onFinished"); });
        // Adds "(locked)" when the countdown is already running as the stage changes, so the
        // journal also proves that the lock is set before listeners hear of the stage.
        m.onMissionStageChanged.Subscribe(nullptr, [this, &m](Mission::Stage s, Mission*) {
            journal.push_back("stage " + std::to_string(static_cast<int>(s)) +
                              (m.LockCountdownLeft() >= 0 ? " (locked)" : ""));
        });
        m.onMissionFinish.AddListener([this] { journal.push_back("onMissionFinish"); });
        // The buses are global, so each listener gets a tag made of this fixture and a number, by
        // which TearDown can find it again.
        GlobalEvents::onMissionStart.Add(engine::DelegateKey::Tag(this, 1),
                                         [this](Mission*) { journal.push_back("bus start"); });
        GlobalEvents::onMissionEnd.Add(
            engine::DelegateKey::Tag(this, 2), [this](Mission*, bool ok) {
                journal.push_back(std::string("bus end ") + (ok ? "true" : "false"));
            });
    }
    // The buses outlive the fixture; a listener left on them would later write to a journal that
    // no longer exists. This also runs after tests that didn't call Watch, when the tags have no
    // listener.
    void TearDown() override {
        GlobalEvents::onMissionStart.Remove(engine::DelegateKey::Tag(this, 1));
        GlobalEvents::onMissionEnd.Remove(engine::DelegateKey::Tag(this, 2));
        MissionFixture::TearDown();
    }
};

// The expected list is the contract: the reward is paid before the end hook, the lock is in place
// before the stage event, and the global bus hears last.
TEST_F(MissionLifecycle, FinishRunsItsStepsInOrderAndStoresTheFinishTime) {
    auto* m = AddMission<PlainMission>("job");
    m->reward = 300;
    Watch(*m);
    m->StartMission();
    // Drops what the set-up and the start logged, leaving the finish alone.
    journal.clear();
    engine::Clock::Advance(42);
    m->FinishMission(true);
    const Journal expected = {"onMissionFinish",  "OnReward",         "OnMissionEnd true",
                              "OnMissionDisable", "stage 5 (locked)", "onFinished",
                              "bus end true"};
    EXPECT_EQ(journal, expected);
    // The clock was moved 42 ticks after kStart, so the stored value is the time of the finish and
    // not of the start.
    EXPECT_EQ(ExtendedPrefs::GetLong("job_finished"), kStart + 42);
    EXPECT_EQ(money->Money(), 300);
    EXPECT_TRUE(m->Finished);
    EXPECT_FALSE(m->Started);
    EXPECT_TRUE(m->Success);
    EXPECT_EQ(m->CurrentStage, Mission::Stage::FINISHED);
}

TEST_F(MissionLifecycle, AFailedFinishLocksAsASuccessDoesAndStartingWhileLockedDoesNothing) {
    // Each round has its own name, because the finish time is saved under it; with a shared name
    // the second mission would begin locked.
    for (bool success : {true, false}) {
        SCOPED_TRACE(success);
        auto* m = AddMission<PlainMission>(success ? "won" : "lost");
        m->lockMinutesAfterComplete = 30;
        m->StartMission();
        m->FinishMission(success);
        EXPECT_FALSE(m->Available());
        // The clock hasn't moved since the finish, so the full 30 minutes remain, for a failure as
        // for a success.
        EXPECT_EQ(m->TimeToUnlock(), 30 * Mission::TICKS_PER_MINUTE);
        journal.clear();
        m->StartMission();
        EXPECT_FALSE(m->Started);
        EXPECT_TRUE(journal.empty());
        // Start triggers stay (the player sees the lock timer); finish triggers go.
        EXPECT_TRUE(Trigger(*m, MissionTriggerType::START)->activeSelf());
        EXPECT_FALSE(Trigger(*m, MissionTriggerType::FINISH)->activeSelf());
    }
}

TEST_F(MissionLifecycle, StartingARunningMissionAgainDoesNothing) {
    auto* m = AddMission<PlainMission>("job");
    m->StartMission();
    journal.clear();
    m->StartMission();
    // The same again by way of the start button, which must not restart a running mission either.
    ui->AttachMission(m);
    ui->OnStartMission();
    EXPECT_TRUE(journal.empty());
}

// Follows the start circle's two panels: the one for starting while the mission is available, the
// one with the countdown while it is locked.
TEST_F(MissionLifecycle, TheLockCountsDownOnTheAttachedHudAndEndsInAnAvailableMission) {
    auto* m = AddMission<PlainMission>("job");
    m->lockMinutesAfterComplete = 30;
    m->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    EXPECT_TRUE(Visible(ui->enterUI));
    EXPECT_FALSE(Visible(ui->enterTimerUI));
    ui->OnStartMission();
    m->FinishMission(true);
    Run(0.5);
    // 30 minutes are 1800 s; after half a second 1799.5 are left, and the text drops the fraction.
    EXPECT_EQ(ui->lockTimerText->text, "29:59");
    m->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    EXPECT_FALSE(Visible(ui->enterUI));
    EXPECT_TRUE(Visible(ui->enterTimerUI));
    // The clock moved on: available again for whoever asks, and for the start button.
    engine::Clock::Advance(1800 * Mission::TICKS_PER_SECOND + 5'000'000);
    // True without a tick: availability is worked out from the clock and the stored finish, not
    // from a countdown having run down.
    EXPECT_TRUE(m->Available());
    // Entering again makes the HUD choose its panel afresh.
    m->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    EXPECT_TRUE(Visible(ui->enterUI));
    ui->OnStartMission();
    EXPECT_TRUE(m->Started);
}

// A lock of zero isn't an immediate return: still finished at 0.4 s, back at 0.6 s.
TEST_F(MissionLifecycle, WithoutALockTheMissionIsBackHalfASecondAfterItsFinish) {
    auto* m = AddMission<PlainMission>("job");
    m->lockMinutesAfterComplete = 0;
    m->StartMission();
    m->FinishMission(true);
    EXPECT_TRUE(m->Finished);
    Run(0.4);
    EXPECT_TRUE(m->Finished);
    Run(0.2);
    EXPECT_FALSE(m->Finished);
    EXPECT_TRUE(Trigger(*m, MissionTriggerType::START)->activeSelf());
}

TEST_F(MissionLifecycle, ShowAlwaysResetsWithinTheFinish) {
    // No tick follows the finish below, so the mission must already be reset and available when
    // the call returns, unlike one with a zero lock.
    auto* m = AddMission<PlainMission>("job", [](PlainMission& x) { x.showAlways = true; });
    m->StartMission();
    m->FinishMission(false);
    EXPECT_FALSE(m->Finished);
    EXPECT_FALSE(m->Started);
    EXPECT_TRUE(m->Available());
}

// Both missions are finished, and the HUD is attached to the one with 30 minutes to go. When the
// other's lock ends, it must not swap the panels, as they aren't showing its state.
TEST_F(MissionLifecycle, TheLockEndLeavesTheHudAloneWhenItServesAnotherMission) {
    auto* locked = AddMission<PlainMission>("locked");
    locked->lockMinutesAfterComplete = 0;
    auto* other = AddMission<PlainMission>("other");
    other->lockMinutesAfterComplete = 30;
    other->StartMission();
    other->FinishMission(true);
    locked->StartMission();
    locked->FinishMission(true);
    // The player now stands in the locked mission's start trigger.
    other->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    ASSERT_TRUE(Visible(ui->enterTimerUI));
    // Longer than the half second after which a mission without a lock comes back.
    Run(1);
    EXPECT_FALSE(locked->Finished);          // its lock is over...
    EXPECT_TRUE(Visible(ui->enterTimerUI));  // ...but the HUD still shows the other one's
    EXPECT_FALSE(Visible(ui->enterUI));
}

// The first start shows the panel instead of starting, and the panel's button then starts the
// mission. A saved flag makes later starts go straight through.
TEST_F(MissionLifecycle, TheTutorialPanelComesFirstOnceAndItsButtonStartsTheMission) {
    auto* panel = engine::GameObject::Create("Tutorial");
    auto* button =
        engine::GameObject::Create("Go", panel->transform())->AddComponent<engine::Button>();
    auto* m =
        AddMission<PlainMission>("job", [&](PlainMission& x) { x.firstTimeTutorial = panel; });
    EXPECT_FALSE(panel->activeSelf());
    Watch(*m);
    journal.clear();
    m->StartMission();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(m->Started);
    // The flag is saved when the panel is shown, not when the button is pressed, so a player who
    // quits at the panel won't see it again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("job_tutorial"), 1);
    // No hook, event or bus has been touched yet: for all listeners the mission hasn't begun.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(button->onClick.runtimeCount(), 1u);
    button->onClick.Invoke();
    EXPECT_TRUE(m->Started);
    EXPECT_EQ(journal.front(), "OnMissionStart");
    // Pressed again after the start: the listener is gone, nothing starts twice.
    m->FinishMission(true);
    journal.clear();
    button->onClick.Invoke();
    EXPECT_TRUE(journal.empty());
    // The listener has to go after its use, or the button would start the mission again in a later
    // run.
    EXPECT_EQ(button->onClick.runtimeCount(), 0u);

    // The mission as a new game makes it, on the same save: the stored flag keeps the panel away.
    engine::World::Get().DestroyImmediate(m->gameObject());
    // The same name, so it reads the same saved flag. The finish time is shared too, hence no
    // lock, which would otherwise block the start.
    auto* again = AddMission<PlainMission>("job", [&](PlainMission& x) {
        x.firstTimeTutorial = panel;
        x.lockMinutesAfterComplete = 0;
    });
    again->StartMission();
    EXPECT_TRUE(again->Started);
    EXPECT_FALSE(again->firstTimeTutorial->activeSelf());
}

TEST_F(MissionLifecycle, ASceneTutorialForTheMissionRunsFirstAndStartsItWhenDone) {
    std::function<void()> done;
    std::vector<std::string> asked;
    bool viewed = false;
    // The hook answers true when it takes over the start and will call then at its end, and false
    // when there is nothing to show and the start may go on.
    Mission::runMissionTutorial = [&](const std::string& id, std::function<void()> then) {
        asked.push_back(id);
        if (viewed) return false;
        done = std::move(then);
        return true;
    };
    auto* m = AddMission<PlainMission>("job");
    m->StartMission();
    EXPECT_FALSE(m->Started);
    // Calling an empty std::function would throw, so the test stops here if the hook wasn't given
    // one.
    ASSERT_TRUE(done);
    viewed = true;
    done();  // followed to the end
    EXPECT_TRUE(m->Started);
    // Asked once, although the mission was started by done: the continuation doesn't go through
    // the hook a second time.
    EXPECT_EQ(asked, (std::vector<std::string>{"job"}));
    // Its end after the mission has gone does nothing.
    engine::World::Get().DestroyImmediate(m->gameObject());
    done();
    // The hook is static and refers to this test's local variables, so it must be cleared before
    // they go out of scope.
    Mission::runMissionTutorial = nullptr;
}

TEST_F(MissionLifecycle, AnInstantMissionStartsEndsAndPaysInOneCall) {
    auto* m =
        AddMission<PlainMission>("bonus", [](PlainMission& x) { x.type = Mission::Type::INSTANT; });
    m->reward = 500;
    Watch(*m);
    m->StartMission();
    std::vector<std::string> bus;
    // Keeps the entries that begin with "bus"; the hooks and stages between them don't matter
    // here.
    for (auto& e : journal)
        if (e.rfind("bus", 0) == 0) bus.push_back(e);
    EXPECT_EQ(bus, (std::vector<std::string>{"bus start", "bus end true"}));
    EXPECT_EQ(money->Money(), 500);
    // An INSTANT mission is locked after its run like the others, so it can't be collected twice
    // in a row.
    EXPECT_TRUE(m->Finished);
    EXPECT_FALSE(m->Available());
}

// The run must remember the car it subscribed to. Looking up the current car at the end would
// leave the listener on the first one.
TEST_F(MissionLifecycle, ARunListensToTheCarItStartedWithUntilItsFinishOrDisable) {
    auto* gc = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    auto* carA = engine::GameObject::Create("Car A")->AddComponent<CarBehaviour>();
    auto* carB = engine::GameObject::Create("Car B")->AddComponent<CarBehaviour>();
    // Counts the part events that reach the mission.
    struct Listener : PlainMission {
        int calls = 0;
        void OnPlayerCarPartStateChanged(CarPart*, bool) override { ++calls; }
    };
    // A finish and a disable are two separate ways out, and both have to unsubscribe.
    for (bool viaDisable : {false, true}) {
        SCOPED_TRACE(viaDisable);
        // Different names, so the lock stored by the first round doesn't stop the second from
        // starting.
        auto* m = AddMission<Listener>(viaDisable ? "b" : "a");
        gc->CurrentCar.behaviour = carA;
        m->StartMission();
        carA->onCarPartStateChanged.Invoke(nullptr, true);
        EXPECT_EQ(m->calls, 1);
        gc->CurrentCar.behaviour = carB;  // the player changed cars during the run
        if (viaDisable)
            m->SetEnabled(false);
        else
            m->FinishMission(true);
        carA->onCarPartStateChanged.Invoke(nullptr, false);
        carB->onCarPartStateChanged.Invoke(nullptr, false);
        // Still the one call from before: the old car is no longer heard, and the new one wasn't
        // taken up.
        EXPECT_EQ(m->calls, 1);
        EXPECT_EQ(carA->onCarPartStateChanged.Count(), 0u);
    }
}

// The stored finish lies 10 minutes ahead of the clock, as after setting it back. With a lock of 1
// minute the wait is 10 + 1 = 11: the negative time since the finish is not cut to zero.
TEST_F(MissionLifecycle, AClockSetBackLengthensTheLock) {
    auto* m = AddMission<PlainMission>("job");
    m->lockMinutesAfterComplete = 1;
    ExtendedPrefs::SetLong("job_finished", kStart + 10 * Mission::TICKS_PER_MINUTE);
    EXPECT_EQ(m->TimeToUnlock(), 11 * Mission::TICKS_PER_MINUTE);
}

}  // namespace
}  // namespace game::testing
