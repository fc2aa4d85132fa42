/*
 * Runs a mission's countdown as a routine that reports each step and finishes the mission at the
 * end. A flag tells a new run, which loads the full time, from a resumed one, which keeps the time
 * left.
 */
#include "game/missions/TimedMission.h"

#include "game/missions/MissionUI.h"

namespace game {

void TimedMission::OnMissionStart() {
    // A new run: its countdown begins again from missionTime.
    if (timerRoutine) StopRoutine(timerRoutine);
    timerRoutine = 0;
    runPrepared_ = false;
    if (startTimerAtStart) StartMissionTimer();
}

void TimedMission::OnMissionEnd(bool /*success*/) {
    StopMissionTimer();
}

void TimedMission::StartMissionTimer() {
    Log("Start mission timer");
    if (timerRoutine) StopRoutine(timerRoutine);
    timerRoutine = StartRoutine(Countdown());
    IsTimerActive = true;
    onTimerActiveStateChanged.Invoke(true);
}

void TimedMission::StopMissionTimer() {
    Log("Stop mission timer");
    if (timerRoutine) StopRoutine(timerRoutine);
    timerRoutine = 0;
    IsTimerActive = false;
    onTimerActiveStateChanged.Invoke(false);
}

engine::Routine TimedMission::Countdown() {
    if (!runPrepared_) {
        runPrepared_ = true;
        MissionTimer = missionTime;
        co_await engine::NextFrame();
    }
    // Zero is still reported: a missionTime of 1 gives 1, 0.5 and 0, and the loop ends at -0.5.
    while (MissionTimer >= 0) {
        OnTimerUpdate(MissionTimer);
        co_await engine::Wait(TIMER_UPDATE_TIME);
        MissionTimer -= TIMER_UPDATE_TIME;
    }
    // Cleared before finishing, because OnMissionEnd stops the timer and would otherwise stop the
    // very routine it is called from.
    timerRoutine = 0;
    Log("Mission timer finished");
    FinishMission(successAtTimerEnd);
}

void TimedMission::OnTimerUpdate(float time) {
    if (ui) ui->OnUpdateTimer(time, missionTime);
}

}  // namespace game
