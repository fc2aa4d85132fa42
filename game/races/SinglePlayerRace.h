#pragma once
// The offline race against AI opponents: the player's own car is parked, he races a fresh copy
// of his default car, the other start positions get random catalogue cars driven by AI, each
// lap is timed and the best lap kept ("{missionID}_best_time"); leaving puts him back in his
// own car where the race copy stopped.
#include <string>

#include "engine/runtime/Object.h"
#include "game/races/BaseRace.h"

namespace game {

class EnterExitCar;

class BaseCityLifeController;

class SinglePlayerRace : public BaseRace {
public:
    std::string TypeName() const override { return "SinglePlayerRace"; }

    engine::Ref<EnterExitCar> gamePlayerCar;
    int playerLaps = -1;
    float timer = 0;
    float bestTime = 0;

    float BestTime() const;
    void SetBestTime(float seconds);

    // Started from the level selection: the hand-off names this race.
    void Start() override;
    void Update() override;
    void OnRaceEnter() override;
    void OnWaypointReached() override;
    void OnMissionStageChanged(Stage stage) override { BaseRace::OnMissionStageChanged(stage); }
    void CreateOpponents() override;
    void DestroyOpponenes() override;

    // Where a grid slot sits: metres right of the route's line into its first point (within
    // ±3), and its row counted from the front (0, 1, ...; two slots abreast share a row). An AI
    // driver keeps to that lane and its row leaves kRowStartDelay × row seconds after "GO".
    static constexpr float kRowStartDelay = 0.7f;
    float LaneOffsetOf(const engine::Transform* at) const;
    int RowOf(const engine::Transform* at) const;

private:
    engine::GameObject* SetUpCar(engine::GameObject* car, engine::Transform* at, bool isPlayer);
    engine::Ref<engine::GameObject> raceCopy_;
    // The city's traffic, switched off while the race runs on its streets (and back on after).
    engine::Ref<BaseCityLifeController> pausedTraffic_;
};

}  // namespace game
