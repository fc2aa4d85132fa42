#pragma once
// An online mission: when started it connects to the room service, finds or creates a room for
// its mission id, puts the player into a freshly network-created copy of his car at his spawn
// slot, counts down with the others when the room is full and plays once the master client
// says so; when it ends it removes that car, gives the player back the car he drove before and
// disconnects. Free ride and the money hunt build on it.
//
// Stages: DISABLED, STARTED (connecting), CONNECTED (matchmaking), COUNTDOWN, PLAYING, FINISHED.
// "StartCountDown" and "OnRaceStart" are accepted only from the master client and only in the
// stage they belong to (CONNECTED, COUNTDOWN), so a repeat never creates a second car.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "game/online/MatchmakerBehaviour.h"
#include "game/online/NetworkView.h"
#include "game/vehicles/CarManager.h"

namespace game {

enum class MissionStage : int {
    DISABLED = 0,
    STARTED = 1,
    CONNECTED = 2,
    COUNTDOWN = 3,
    PLAYING = 4,
    FINISHED = 5
};
const char* MissionStageName(MissionStage stage);

class OnlineMission : public MatchmakerBehaviour {
public:
    std::string TypeName() const override { return "OnlineMission"; }

    // --- scene data
    std::string missionId;  // the room's map: players of the same mission meet
    std::string disconnectedTitleId = "online_disconnected_title";
    std::string disconnectedMessageId = "online_disconnected_message";
    float maxWailingTime = 180;  // seconds to wait for a game
    std::string popupTitleNoGame = "online_no_game_title";
    std::string popupMessageNoGame = "online_no_game_message";
    std::vector<engine::Ref<engine::Transform>> spawn;  // found under the mission when empty
    float missionTime = 0;                              // seconds of play; 0: no limit
    bool applyDayTime = false;
    bool night = false;
    bool logs = true;
    RoomType joinType = RoomType::GENERIC;
    float countdownDelay = 2;  // seconds between the room filling up and "StartCountDown"
    bool returnToMenuAfterLoss = true;

    // --- state
    int playerIndex = -1;
    CarManager::Car RacePlayerCar;
    CarManager::Car OriginalPlayerCar;
    float timeLeft = 0;
    engine::Event<MissionStage> onMissionStageChanged;
    engine::Event<bool> onMissionFinished;  // success

    MissionStage Stage() const { return stage_; }
    bool IsStarted() const {
        return stage_ != MissionStage::DISABLED && stage_ != MissionStage::FINISHED;
    }
    bool Succeeded() const { return succeeded_; }

    // Bound to the screen's start button (and the nickname dialog, the --online option).
    void StartMission();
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
    virtual void OnReward() {}

    void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& argument) override;
    void OnRemoteCall(const engine::net::ViewId& view, const engine::net::NetPlayer& sender,
                      const std::string& method, const engine::net::Values& args) override;
    void OnMasterClientSwitched(const engine::net::NetPlayer& newMaster) override;

    std::string countdownText;  // what the countdown shows now ("3", "2", "1", "GO")

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

protected:
    virtual void OnStageChanged(MissionStage stage);
    virtual void OnMissionEnd(bool success);
    virtual void OnNetworkCarReady() {}
    // A message the master sends to everyone, in the room's one order.
    void SendToAll(const std::string& method, const engine::net::Values& args = {});
    bool IsMaster() const;
    void ShowPopup(const std::string& title, const std::string& message);
    void Say(const std::string& text) const;
    engine::Routine CountdownRoutine();
    engine::Routine WaitingRoutine();
    engine::RoutineId waiting_ = 0;
    bool masterCountdown_ = false;  // this machine sends "OnRaceStart" at the countdown's end
    bool countdownDone_ = false;
    bool connectionLost_ = false;

private:
    void OnCarSpawned(engine::GameObject* car, const engine::net::NetPlayer& owner);
    void OnRestart();
    void OnSceneSwitch(int);
    MissionStage stage_ = MissionStage::DISABLED;
    bool succeeded_ = false;
    bool carRequested_ = false;
    engine::ListenerId carListener_ = 0;
};

}  // namespace game
