#pragma once
// The online race: a full room races `laps` laps over the circuit's checkpoints. The master
// client closes the full room and, 2 s later, counts everyone down; the race starts on its
// "OnRaceStart". Every player publishes the distance he has driven ("passed_distance"), so
// each machine orders the same leaderboard: finished racers first (in the order they
// finished), then by distance. The reward halves with each place.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/LayerMask.h"
#include "game/online/modes/OnlineMission.h"
#include "game/races/NetRace.h"

namespace engine {
class CharacterMotor;
}

namespace game {

class RaceUI;
class RaceWaypoint;
class WaypointsContainer;

class MultiplayerRace : public OnlineMission {
public:
    std::string TypeName() const override { return "MultiplayerRace"; }

    static constexpr float LEADERBOARD_UPDATE_TIME = 0.2f;

    // --- scene data
    int reward = 500;
    int laps = 1;
    int navigationAreaMask = -1;
    engine::LayerMask obstacle;
    engine::AudioClipPtr checkpointClip;

    // --- found when created
    engine::Ref<WaypointsContainer> waypoints;
    std::vector<engine::Ref<RaceWaypoint>> raceWaypoints;
    engine::Ref<engine::AudioSource> audio;

    // --- state
    std::vector<engine::Ref<NetRaceCar>> cars;
    // The racers, kept when their car goes (a player who left stays with his last distance).
    std::vector<std::shared_ptr<NetRacer>> leaderboard;
    engine::Ref<NetRaceCar> PlayerCar;
    int currentWaypoint = 0;
    int playerLaps = 1;
    float timer = 0;
    float bestTime = -1;
    engine::Ref<engine::CharacterMotor> playerBahviour;

    // The race screen (laps, timer, place, leaderboard rows): the mission's `ui`.
    RaceUI* Screen() const;

    int CurrentLap() const;
    int PlayerPlace() const;  // -1 without a race car
    int CurrentReward() const;
    int EndLapWaypoint() const { return static_cast<int>(raceWaypoints.size()) - 1; }

    float BestTime() const;  // stored per mission; -1 when none
    void SetBestTime(float seconds);

    // Finished above unfinished (earlier finish first); otherwise the greater distance.
    static bool IsCarHigherInLeaderboard(NetRacer& a, NetRacer& b);
    // The exchange pass: deterministic for one input order, equal racers never swap.
    static void OrderLeaderboard(std::vector<std::shared_ptr<NetRacer>>& board);
    void OnUpdateLeaderboard() { OrderLeaderboard(leaderboard); }

    // Bound to the race screen's exit: the cars go, the player gets his car back, and the
    // room is left.
    void ExitRace();
    void OnWaypointReached();
    void UpdateWaypoints();

    void StartCountDown() override;
    void OnRaceStart() override;
    void OnReward() override;
    void OnCountdownUpdate(int timer) override;
    void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerArgument& argument) override;
    void OnMasterClientSwitched(const engine::net::NetPlayer& newMaster) override;
    void DestroyNetworkPlayer() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    // The race has its own lap timer; the mission's countdown is not shown.
    void OnTimerUpdate(float time) override { timeLeft = time; }

protected:
    void OnStageChanged(MissionStage stage) override;
    void OnOnlineMissionEnd(bool success) override;
    // A won race keeps its room until the player leaves the result; a lost one leaves at once.
    bool StaysConnectedAfterFinish() const override { return Succeeded(); }
    void OnNetworkCarReady() override;

private:
    void OnRaceCarSpawned(engine::GameObject* car, const engine::net::NetPlayer& owner);
    void PublishFinishPlace(int place);
    void ShowLap();
    void ListenToCurrentWaypoint();
    void StopListening();
    void SetPlayerControl(bool onFoot);
    engine::Routine LeaderboardRoutine();

    engine::ListenerId spawnListener_ = 0;
    engine::Ref<RaceWaypoint> listened_;
    engine::ListenerId waypointListener_ = 0;
    engine::RoutineId leaderboardRoutine_ = 0;
    bool exiting_ = false;
};

}  // namespace game
