#pragma once
// A mission with a countdown that finishes it (with `successAtTimerEnd`) when it runs out:
// the base of robberies, transport jobs and the online modes. The countdown steps every 0.5 s
// and reports each step to the HUD ("5:00", "4:59", "4:59", ... "0:00"); the finish comes
// 0.5 s after the step at 0. Stopping and starting the timer within one run resumes it where it
// stopped; a new run starts again from `missionTime`.
#include "game/missions/Mission.h"

namespace game {

class TimedMission : public Mission {
public:
    static constexpr float TIMER_UPDATE_TIME = 0.5f;

    float missionTime = 300;  // seconds
    bool startTimerAtStart = true;
    bool successAtTimerEnd = false;
    bool IsTimerActive = false;
    engine::Event<bool> onTimerActiveStateChanged;
    engine::RoutineId timerRoutine = 0;
    float MissionTimer = 0;  // seconds left

    virtual void OnTimerUpdate(float time);
    virtual void StartMissionTimer();
    virtual void StopMissionTimer();

    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;

private:
    engine::Routine Countdown();
    bool runPrepared_ = false;  // this run's countdown has set MissionTimer
};

}  // namespace game
