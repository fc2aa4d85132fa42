#pragma once
// An online mission: a timed mission of the mission framework played in a room with other
// players. When started it connects to the room service, finds or creates a room for its
// mission id, puts the player into a freshly network-created copy of his car at his spawn
// slot, counts down with the others when the room is full and plays once the master client
// says so; when it ends it removes that car, gives the player back the car he drove before and
// disconnects. Free ride, the money hunt and the online race build on it.
//
// Stages (`Mission::Stage`): DISABLED, STARTED (connecting), CONNECTED (matchmaking),
// COUNTDOWN, PLAYING, FINISHED. "StartCountDown" and "OnRaceStart" are accepted only from the
// master client and only in the stage they belong to (CONNECTED, COUNTDOWN), so a repeat never
// creates a second car. As every mission it stores its finish time, raises the bus's
// start and end events and locks itself for `lockMinutesAfterComplete` after a win; a lost or
// left game stores 0, so it can be joined again at once.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "game/missions/TimedMission.h"
#include "game/online/NetworkView.h"
#include "game/vehicles/CarManager.h"

namespace game {

using MissionStage = Mission::Stage;
const char* MissionStageName(MissionStage stage);

class OnlineMission : public TimedMission {
public:
    std::string TypeName() const override { return "OnlineMission"; }

    OnlineMission();

    // --- scene data (the mission id is the framework's `missionID`: the room's map)
    std::string disconnectedTitleId = "online_disconnected_title";
    std::string disconnectedMessageId = "online_disconnected_message";
    float maxWailingTime = 180;  // seconds to wait for a game
    std::string popupTitleNoGame = "online_no_game_title";
    std::string popupMessageNoGame = "online_no_game_message";
    std::vector<engine::Ref<engine::Transform>> spawn;  // found under the mission when empty
    RoomType joinType = RoomType::GENERIC;
    float countdownDelay = 2;  // seconds between the room filling up and "StartCountDown"
    bool returnToMenuAfterLoss = true;

    // --- state
    int playerIndex = -1;
    CarManager::Car RacePlayerCar;
    CarManager::Car OriginalPlayerCar;
    float timeLeft = 0;                     // seconds of play left (with `missionTime` > 0)
    engine::Event<bool> onMissionFinished;  // success, after the stage FINISHED

    MissionStage Stage() const { return CurrentStage; }
    // Running: started and not yet finished (the framework's flags).
    bool IsStarted() const { return Running(); }
    bool Succeeded() const { return Success; }

    // Ends a running game (the second call of a finish, e.g. the disconnect that follows it,
    // does nothing).
    void FinishMission(bool success);
    void SetStage(MissionStage stage);

    // The mission's own view (a scene view on its object): its messages go through it.
    NetworkView* View() const;
    engine::Transform* GetPlayerSpawnPosition();
    engine::Transform* SpawnPoint(int index) const;

    virtual void StartCountDown();
    virtual void OnRaceStart();
    virtual void CreateNetworkPlayer();
    virtual void DestroyNetworkPlayer();
    virtual void InitializeOpponents() {}
    virtual void DestroyOppponents() {}
    virtual void OnCountdownUpdate(int timer);

    void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& argument) override;
    void OnRemoteCall(const engine::net::ViewId& view, const engine::net::NetPlayer& sender,
                      const std::string& method, const engine::net::Values& args) override;
    void OnMasterClientSwitched(const engine::net::NetPlayer& newMaster) override;

    std::string countdownText;  // what the countdown shows now ("3", "2", "1", "GO")

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // --- the framework's hooks
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;
    void OnReward() override {}
    void OnMissionReset() override {}
    void OnMissionDisable() override {}
    void OnMissionStageChanged(MissionStage stage) override;
    void OnTimerUpdate(float time) override;

protected:
    virtual void OnStageChanged(MissionStage stage);
    // The mode's own end, before the car goes and the room is left.
    virtual void OnOnlineMissionEnd(bool /*success*/) {}
    virtual void OnNetworkCarReady() {}
    // A race keeps its room and car after the finish, until the player leaves its screen.
    virtual bool StaysConnectedAfterFinish() const { return false; }
    // A message the master sends to everyone, in the room's one order.
    void SendToAll(const std::string& method, const engine::net::Values& args = {});
    bool IsMaster() const;
    void ShowPopup(const std::string& title, const std::string& message);
    void Say(const std::string& text) const;
    engine::Routine CountdownRoutine();
    engine::Routine WaitingRoutine();
    engine::Routine FailRoutine();
    engine::RoutineId waiting_ = 0;
    bool masterCountdown_ = false;  // this machine sends "OnRaceStart" at the countdown's end
    bool countdownDone_ = false;
    bool connectionLost_ = false;

private:
    void OnCarSpawned(engine::GameObject* car, const engine::net::NetPlayer& owner);
    void OnRestart();
    void OnSceneSwitch(int);
    bool carRequested_ = false;
    engine::ListenerId carListener_ = 0;
};

}  // namespace game
