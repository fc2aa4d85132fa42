#pragma once
// The offline race: a mission with a 3-2-1-GO countdown, a sequence of checkpoints driven for a
// number of laps, a leaderboard sorted by distance driven, and a reward that halves with each
// place. SinglePlayerRace is its concrete form.
#include <string>
#include <vector>

#include "engine/runtime/LayerMask.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/missions/Mission.h"

namespace engine {
class CharacterMotor;
}

namespace game {

class Gasoline;
class RaceCar;
class RaceWaypoint;
class RaceUI;
class WaypointsContainer;

class BaseRace : public Mission {
public:
    int reward = 500;
    int laps = 0;
    int navigationAreaMask = 0;
    engine::LayerMask obstacle;
    engine::Ref<WaypointsContainer> waypoints;
    std::vector<engine::Ref<engine::Transform>> spawn;
    engine::Ref<RaceCar> playerCar;
    std::vector<engine::Ref<RaceCar>> cars;
    std::vector<engine::Ref<RaceWaypoint>> raceWaypoints;
    int currentWaypoint = 0;
    std::vector<engine::Ref<RaceCar>> leaderboard;
    engine::Ref<engine::CharacterMotor> player;
    std::string title;                    // language key of the circuit's name
    engine::Ref<engine::Text> titleText;  // the start dialog's title

    // reward >> place (0-based); 0 for a place outside 0..30 (no car, or a shift past the bits).
    int CurrentReward() const;
    static int RewardForPlace(int reward, int place);
    int PlayerPlace() const;
    // True while any offline race of the loaded scenes runs (the police stand down for it).
    static bool AnyRunning();

    void StartCountDown();
    void OnRaceExit();  // bound to the result panel's button

    void OnEnable() override;
    void FixedUpdate() override;
    void OnMissionStageChanged(Stage stage) override;
    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;

    virtual void OnRaceEnter();
    virtual void OnRaceStart();
    virtual void OnRaceFinish();
    virtual void OnWaypointReached();
    virtual void UpdateWaypoints();
    virtual void OnCountdownUpdate(int countDown);
    virtual void OnLeaderboardUpdate();
    virtual void CreateOpponents() = 0;
    virtual void DestroyOpponenes() = 0;

protected:
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;
    void OnReward() override;
    void OnMissionReset() override {}
    void OnMissionDisable() override {}

    RaceUI* raceUI() const;
    // Off: the current car's tank stops drawing for the race; on: it draws as before.
    void SetCurrentCarFuelUse(bool on);

private:
    engine::Routine Countdown();
    engine::Routine LeaderboardLoop();
    void ListenToCurrentWaypoint();
    void StopListening();
    void StopRaceRoutines();

    engine::Ref<RaceWaypoint> listened_;
    engine::ListenerId listener_ = 0;
    engine::Routine HideGoLater();
    void SetCountdownText(const std::string& text);

    engine::RoutineId countdown_ = 0, leaderboardLoop_ = 0, hideGo_ = 0;
    engine::Ref<Gasoline> raceTank_;  // the tank that draws nothing while the race runs
    float raceTankUse_ = 0;           // what it drew before
};

}  // namespace game
