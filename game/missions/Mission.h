#pragma once
// The base of every mission: the life cycle (available, running, finished and locked, available
// again), the stored finish time and lock period, the first-time tutorial panel, the forced time
// of day, the on-screen target markers, the owned objects and triggers, and the events raised
// at start, finish and stage change. Concrete missions supply the five On... hooks (and pay
// their own rewards through `money`). See game/missions/README.md for how to write one.
//
// States (Started, Finished): Available (false, false), Running (true, false), Locked or Hidden
// (false, true). A lock countdown of TimeToUnlock brings a locked mission back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Events.h"
#include "engine/runtime/Math.h"
#include "game/online/MatchmakerBehaviour.h"

namespace engine {
class Button;
}

namespace game {

class CameraTarget;
class CarBehaviour;
class CarPart;
class GameController;
class MissionObject;
class MissionTrigger;
class MissionUI;
class PlayerMoney;
class TrunkController;

// What a mission trigger is for (MissionTrigger::Type).
enum class MissionTriggerType : int { START = 0, FINISH = 1 };

class Mission : public MatchmakerBehaviour {
public:
    enum class Type : int { MAIN = 0, SIDE = 1, INSTANT = 2 };
    enum class DayTime : int { NIGHT = 0, MORNING = 1, DAY = 2 };
    enum class Stage : int {
        DISABLED = 0,
        STARTED = 1,
        CONNECTED = 2,
        COUNTDOWN = 3,
        PLAYING = 4,
        FINISHED = 5,
    };
    using MissionDelegate = engine::Event<Mission*>;
    using MissionStageDelegate = engine::Event<Stage, Mission*>;

    static constexpr float TIMER_UPDATE_TIME = 0.5f;  // lock countdown step, seconds
    static constexpr int64_t TICKS_PER_MINUTE = 600'000'000;
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;

    // --- scene data
    bool logs = false;
    std::string missionID = "ID";
    bool showAlways = false;  // never locked: reset at once after every finish
    Type type = Type::MAIN;
    bool isOnlineMission = false;
    DayTime dayTime = DayTime::DAY;
    bool applyDayTime = false;
    bool alwaysShowTutorial = false;
    engine::Ref<engine::GameObject> firstTimeTutorial;  // a panel holding a start button
    engine::Notification<> onMissionFinish;             // first thing at every finish
    float lockMinutesAfterComplete = 30;
    engine::Ref<MissionUI> ui;

    // --- found at creation (refreshed at start where said)
    engine::Ref<GameController> gameController;
    engine::Ref<TrunkController> CarTrunk;  // the trunk of the car the player had at start
    engine::Ref<PlayerMoney> money;
    // The scene's sun (the component registered as "Sun"), rotated by ApplyDayTime.
    engine::Ref<engine::Component> sun;
    std::vector<engine::Ref<MissionObject>> missionObjects;
    std::vector<engine::Ref<MissionTrigger>> missionTriggers;

    // --- state: readable by all, written only by the mission
    Stage CurrentStage = Stage::DISABLED;
    bool Finished = false;
    bool Started = false;
    // Started and not yet finished.
    bool Running() const { return Started && !Finished; }
    bool Success = false;
    MissionDelegate onStarted;
    MissionDelegate onFinished;
    MissionStageDelegate onMissionStageChanged;
    std::vector<engine::Ref<CameraTarget>> camTargets;
    engine::Quaternion originSunRotation;
    bool tutorialShown = false;

    // --- derived
    CameraTarget* camTarget() const;
    std::string FinishedDatePrefTag() const;
    std::string TutorialPrefTag() const;  // "{missionID}_tutorial"
    int64_t LastFinishedDate() const;
    void SetLastFinishedDate(int64_t ticks);
    int64_t TimeToUnlock() const;  // ticks, never below 0
    bool Available() const;
    bool FirstTimeTutorialShown() const;
    void SetFirstTimeTutorialShown(bool shown);

    // --- operations (scene controls bind StartMission, FinishMission, ...)
    void StartMission();
    void FinishMission(bool success);
    void ResetMission();
    void DisableMission();
    void HideMission();
    void ShowMission();
    void ClearTargets();
    // Takes away the marker on one target once it is done (a case smashed, a jewel loaded), so
    // no finished target still points the way from the screen's edge.
    void RemoveTarget(engine::Transform* target);

    // --- overridable
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnPlayerCarPartStateChanged(CarPart* /*part*/, bool /*isOpened*/) {}
    virtual void OnMissionStageChanged(Stage stage);
    virtual void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger);
    virtual void ApplyDayTime(DayTime time);
    virtual void ResetDayTime();
    virtual bool ShowFirstTimeTutorial();
    virtual void ApplyTarget(engine::Transform* target, const std::string& text, bool localized,
                             bool multiple);
    virtual void InitializeNetPlayer();
    virtual void ManageMissionObject(MissionObject& missionObject);
    virtual void ManageMissionTrigger(MissionTrigger& trigger);
    virtual void ShowStartTriggers();
    virtual void OnMissionStart() = 0;
    virtual void OnMissionEnd(bool success) = 0;
    virtual void OnReward() = 0;
    virtual void OnMissionReset() = 0;
    virtual void OnMissionDisable() = 0;

    // "Mission [{object}] : {message}" in the engine log when `logs` is on.
    void Log(const std::string& message) const;

    // The signed-in game-services user id; empty (none) while no wrapper answers.
    static std::function<std::string()> gameServicesUserId;
    // A scene tutorial explaining the mission before its first start: starts the one stored as
    // "{missionId}_tutorial" when it was never viewed and answers true, then runs `then` once it
    // is done (the mission starts then). Tried before the `firstTimeTutorial` panel.
    static std::function<bool(const std::string& missionId, std::function<void()> then)>
        runMissionTutorial;

    // Seconds the running lock countdown has left (negative when none runs).
    double LockCountdownLeft() const { return lockLeft_; }

protected:
    void UpdateOwnedObjectsAndTriggers();

private:
    engine::Routine LockCountdown(double delay);
    void SubscribeToCar();
    void UnsubscribeFromCar();
    engine::Button* TutorialButton(bool activeOnly) const;

    // The car whose part events this run listens to: the one the player had at start, so the
    // finish (or a disable) unsubscribes that car even when he has changed cars since.
    engine::Ref<CarBehaviour> subscribedCar_;
    engine::ListenerId carListener_ = 0;
    // The click listener that starts the mission from the tutorial panel's button.
    engine::Ref<engine::Button> tutorialButton_;
    engine::ListenerId tutorialListener_ = 0;
    double lockLeft_ = -1;
    bool hidden_ = false;  // by HideMission, until the next ShowMission
};

}  // namespace game
