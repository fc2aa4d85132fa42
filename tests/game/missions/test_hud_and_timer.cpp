// The mission HUD (panels, buttons, timer texts) and the timed mission's countdown.
#include "MissionFixture.h"
#include "game/missions/RewardMissions.h"

namespace game::testing {
namespace {

using HudAndTimer = MissionFixture;

// Runs one table through both formatters. Both drop fractions: 299.5 gives 4:59, and -0.5 gives
// 0:00 without a sign. They part above an hour: 5400 s is 90:00 on the mission timer and 1:30:00
// on the lock timer, while exactly 3600 still reads 60:00 on both.
TEST(MissionTimerText, MinutesAndSecondsTruncateTowardsZeroAndHoursAppearAboveAnHour) {
    const struct {
        double seconds;
        const char* timer;
        const char* lock;
    } cases[] = {
        {300, "5:00", "5:00"},      {299.5, "4:59", "4:59"},      {0.5, "0:00", "0:00"},
        {-0.5, "0:00", "0:00"},     {1799.5, "29:59", "29:59"},   {3600, "60:00", "60:00"},
        {5400, "90:00", "1:30:00"}, {3661.5, "61:01", "1:01:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(MissionUI::FormatTimer(c.seconds), c.timer);
        EXPECT_EQ(MissionUI::FormatLockTimer(c.seconds), c.lock);
    }
}

// Ticks a whole countdown in small frames and keeps each new text. The timer moves in half-second
// steps, but the text drops the fraction: 299.5 and 299 both read 4:59, so the list goes 5:00,
// 4:59, 4:58 with one entry a second.
TEST_F(HudAndTimer, AFiveMinuteCountdownShowsEveryHalfSecondAndFailsHalfASecondAfterZero) {
    auto* m = AddMission<PlainTimedMission>("timed");
    ui->AttachMission(m);
    std::vector<std::string> shown;
    bool ended = false;
    double endedAt = 0, zeroAt = -1, now = 0;
    // Called from inside Tick, before now is advanced, so endedAt lacks the current frame while
    // zeroAt includes its own. A true gap of 0.5 can thus read as 0.45, which the tolerance of
    // 0.06 below allows for.
    m->onFinished.Subscribe(nullptr, [&](Mission*) {
        ended = true;
        endedAt = now;
    });
    ui->OnStartMission();
    EXPECT_TRUE(Visible(ui->timerUI));
    EXPECT_TRUE(Visible(ui->mainUI));
    const float frame = 0.05f;
    // 310 leaves room beyond the 300 s and the last half second, and ends the loop if the mission
    // doesn't.
    while (!ended && now < 310) {
        engine::World::Get().Tick(frame);
        now += frame;
        // The text turns to 0:00 with half a second still left, so the moment of zero is read from
        // MissionTimer and not from a change of text.
        if (shown.empty() || shown.back() != ui->timer->text || m->MissionTimer == 0) {
            if (m->MissionTimer == 0 && zeroAt < 0) zeroAt = now;
            shown.push_back(ui->timer->text);
        }
    }
    ASSERT_TRUE(ended);
    // Guards the fixed indexes that follow.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "5:00");
    EXPECT_EQ(shown[1], "4:59");
    EXPECT_EQ(shown[2], "4:58");
    EXPECT_EQ(shown.back(), "0:00");
    EXPECT_NEAR(endedAt - zeroAt, 0.5, 0.06);
    EXPECT_FALSE(m->Success);
    // The finish swaps the panels by itself: timer and main panel go, the fail panel comes.
    EXPECT_FALSE(Visible(ui->timerUI));
    EXPECT_TRUE(Visible(ui->failUI));
    EXPECT_FALSE(Visible(ui->mainUI));
}

TEST_F(HudAndTimer, StoppingAndStartingTheTimerResumesWithinARunAndANewRunStartsAfresh) {
    auto* m = AddMission<PlainTimedMission>("timed", [](PlainTimedMission& x) {
        // A short run, and no lock, so that a second run can start within the test.
        x.missionTime = 10;
        x.lockMinutesAfterComplete = 0;
    });
    std::vector<bool> states;
    m->onTimerActiveStateChanged.Subscribe(nullptr, [&](bool on) { states.push_back(on); });
    m->StartMission();
    Run(2.05);
    m->StopMissionTimer();
    // The value at the stop is the reference: three seconds of ticks must leave it exactly equal,
    // and the restart must go on from it rather than from 10.
    const float left = m->MissionTimer;
    EXPECT_LT(left, 10);
    Run(3);
    EXPECT_EQ(m->MissionTimer, left);
    m->StartMissionTimer();
    Run(1.0);
    // The timer moves in steps of 0.5, so after one second it may be a whole step away from left -
    // 1.
    EXPECT_NEAR(m->MissionTimer, left - 1, 0.51);
    m->FinishMission(true);
    // Even without a lock the mission takes half a second to become available again; StartMission
    // before that would do nothing.
    Run(1);
    m->StartMission();
    Run(0.2);
    // After 0.2 s the first half-second step is still to come, so a fresh run shows the full time.
    EXPECT_EQ(m->MissionTimer, 10);
    // In order: the start, the stop, the restart, the finish and the second start. The finish
    // reports the timer going off as well.
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false, true}));
}

// Covers a panel with no time set, then one with 6 s, then a second result that arrives while the
// first one's time is still running.
TEST_F(HudAndTimer, AResultPanelClosesItselfAfterItsTimeCountedFromItsOwnShowing) {
    auto* m =
        AddMission<PlainMission>("job", [](PlainMission& x) { x.lockMinutesAfterComplete = 0; });
    ui->AttachMission(m);
    // Without a time the panel waits for its button.
    m->StartMission();
    m->FinishMission(false);
    Run(30);
    EXPECT_TRUE(Visible(ui->failUI));

    ui->resultSeconds = 6;
    Run(1);  // available again
    m->StartMission();
    m->FinishMission(false);
    // 4 of the 6 s pass: the fail panel stays up, and its closing is still pending when the next
    // result comes.
    Run(4);
    EXPECT_TRUE(Visible(ui->failUI));
    // A new result 4 s into the old one's time gets its own 6 s.
    m->StartMission();
    m->FinishMission(true);
    // The old result has to go, or two result panels would show at once.
    EXPECT_FALSE(Visible(ui->failUI));
    EXPECT_TRUE(Visible(ui->finishUI));
    // 9.5 s after the first result and 5.5 s after the second. A closing left over from the first
    // would have struck 2 s into this wait.
    Run(5.5);
    EXPECT_TRUE(Visible(ui->finishUI));
    // 5.5 + 0.7 = 6.2 s, just past the panel's own 6.
    Run(0.7);
    EXPECT_FALSE(Visible(ui->finishUI));
}

// The first HUD isn't attached to the second mission, so it must learn of the start by another way
// than its attachment.
TEST_F(HudAndTimer, AnotherHudsMissionStartingTakesAwayTheResultShownHere) {
    auto* first = AddMission<PlainMission>("first");
    ui->AttachMission(first);
    first->StartMission();
    first->FinishMission(true);
    ASSERT_TRUE(Visible(ui->finishUI));
    // A second HUD, as the charity has its own, and a mission of its own starting there.
    MissionUI* own = ui;
    // BuildHud makes the fixture's ui the new HUD, which is why the first one was kept in own.
    BuildHud();
    auto* second = AddMission<PlainMission>("second");
    ui->AttachMission(second);
    second->StartMission();
    EXPECT_FALSE(Visible(own->finishUI));
    EXPECT_TRUE(Visible(ui->mainUI));
}

// Presses both buttons before the start, during the run and after the end; the presses outside a
// run must have no effect.
TEST_F(HudAndTimer, FinishAndExitButtonsActOnlyOnARunningMission) {
    auto* m = AddMission<PlainMission>("job");
    ui->AttachMission(m);
    ui->OnFinishMission();
    ui->OnExitMission();
    EXPECT_FALSE(m->Finished);
    // Setting up may have logged a reset. A press that got through would have put a later hook at
    // the end of the journal.
    EXPECT_TRUE(journal.empty() || journal.back() == "OnMissionReset");
    ui->OnStartMission();
    ui->OnExitMission();
    EXPECT_TRUE(m->Finished);
    EXPECT_FALSE(m->Success);
    EXPECT_TRUE(Visible(ui->failUI));
    // The finish button would mean success, so a late press must not turn the failed result into a
    // won one.
    ui->OnFinishMission();  // already over
    EXPECT_FALSE(m->Success);
}

// Calls the mission's trigger and stage methods directly, as the scene would, and watches the HUD
// attach, follow the stages and let go.
TEST_F(HudAndTimer, TheStartDialogFollowsThePlayerAndTheStageDrivesThePreloader) {
    auto* m = AddMission<PlainMission>("job");
    m->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    EXPECT_EQ(ui->AttachedMission.Get(), m);
    EXPECT_TRUE(Visible(ui->enterDialog));
    m->OnMissionStageChanged(Mission::Stage::CONNECTED);
    // The preloader covers the time from CONNECTED until PLAYING.
    EXPECT_TRUE(Visible(ui->preloaderUI));
    m->OnMissionStageChanged(Mission::Stage::PLAYING);
    EXPECT_FALSE(Visible(ui->preloaderUI));
    m->OnPlayerInMissionTrigger(MissionTriggerType::START, false);
    EXPECT_EQ(ui->AttachedMission.Get(), nullptr);
    EXPECT_FALSE(Visible(ui->enterDialog));
    // Detached: the old mission's stage no longer reaches the HUD.
    m->OnMissionStageChanged(Mission::Stage::STARTED);
    EXPECT_FALSE(Visible(ui->preloaderUI));
    // The HUD has really unsubscribed and isn't merely ignoring the event; a subscription left
    // behind would pile up with each visit to the circle.
    EXPECT_EQ(m->onMissionStageChanged.Count(), 0u);
}

TEST_F(HudAndTimer, RunningPanelsStayAfterThePlayerLeavesUntilTheNextStartOrFinish) {
    auto* m = AddMission<PlainMission>("job");
    m->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    ui->OnStartMission();
    EXPECT_TRUE(Visible(ui->mainUI));
    EXPECT_FALSE(Visible(ui->enterDialog));
    // The finish circle has a dialog of its own. Leaving it closes nothing of the running
    // mission's main panel.
    m->OnPlayerInMissionTrigger(MissionTriggerType::FINISH, true);
    EXPECT_TRUE(Visible(ui->exitDialog));
    m->OnPlayerInMissionTrigger(MissionTriggerType::FINISH, false);
    EXPECT_TRUE(Visible(ui->mainUI));
}

// One HUD serves two missions here. Taking the bonus gives it away during the timed run, and the
// run must get it back once the player has left the bonus circle.
TEST_F(HudAndTimer, ACheckpointRunTakesTheHudBackWhenFreeAndAtItsEnd) {
    auto* run = AddMission<TimedRewardMission>("run");
    // The run pays into the fixture's wallet, which the last check reads.
    run->money = money;
    auto* bonus =
        AddMission<PlainMission>("bonus", [](PlainMission& m) { m.type = Mission::Type::INSTANT; });
    run->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    ui->OnStartMission();
    ASSERT_TRUE(Visible(ui->timerUI));
    // On the way he walks through the bonus circle and takes it: its start hides the timer.
    bonus->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    ui->OnStartMission();
    EXPECT_FALSE(Visible(ui->timerUI));
    Run(1);
    EXPECT_EQ(ui->AttachedMission.Get(), bonus);  // still in its circle
    bonus->OnPlayerInMissionTrigger(MissionTriggerType::START, false);
    // The HUD isn't asked to return; it gets a second of ticks in which the run can take it back.
    Run(1);
    EXPECT_EQ(ui->AttachedMission.Get(), run);
    EXPECT_TRUE(Visible(ui->timerUI));
    EXPECT_TRUE(Visible(ui->mainUI));
    // Finishing while the HUD serves another circle: the run's result still shows.
    bonus->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    // The HUD is attached to the bonus at this moment, yet the finish must bring up the run's
    // result and clear its timer.
    run->FinishMission(true);
    EXPECT_TRUE(Visible(ui->finishUI));
    EXPECT_FALSE(Visible(ui->mainUI));
    EXPECT_FALSE(Visible(ui->timerUI));
    EXPECT_EQ(ui->finalReward->text, "+1000");
    // The balance equals the run's reward alone: the bonus was given none.
    EXPECT_EQ(money->Money(), 1000);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Adds nothing to MissionFixture; it gives the test below a suite of its own.
class HudDuringARun : public MissionFixture {};

// Entering and leaving the other circle attaches and detaches another mission, so the give-up
// button can't rely on the last circle visited to find the run.
TEST_F(HudDuringARun, GiveUpEndsTheRunAfterThePlayerDroveOutOfItsCircleAndThroughAnother) {
    auto* run = AddMission<PlainMission>("run");
    auto* other = AddMission<PlainMission>("other");
    run->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    ui->OnStartMission();
    // Leaving the start circle must not stop a mission that is already running.
    run->OnPlayerInMissionTrigger(MissionTriggerType::START, false);
    ASSERT_TRUE(run->Started);
    other->OnPlayerInMissionTrigger(MissionTriggerType::START, true);
    other->OnPlayerInMissionTrigger(MissionTriggerType::START, false);

    ui->OnExitMission();  // give up
    EXPECT_TRUE(run->Finished);
    EXPECT_FALSE(run->Success);
    EXPECT_FALSE(other->Started);
    // With the run over, the press must not fall through to the other mission, whose circle was
    // visited last.
    ui->OnExitMission();  // nothing left to give up
    EXPECT_FALSE(other->Finished);
}

}  // namespace
}  // namespace game::testing
