#pragma once
// On every car taking part in a race: how far along the track it is (for the leaderboard),
// measured from its AI controller's progress over the race route.
#include <memory>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "game/races/Racers.h"

namespace engine {
class VehicleController;
}

namespace game {

class AICarController;
class WaypointsContainer;

class RaceCar : public engine::Component {
public:
    std::string TypeName() const override { return "RaceCar"; }

    bool isPlayerCar = false;
    bool Finished = false;  // an AI driver past the line after its last lap; read by the rows
    engine::Ref<WaypointsContainer> waypoints;
    engine::Ref<AICarController> aiController;
    engine::Ref<engine::VehicleController> car;
    std::shared_ptr<BaseRacer> racer;
    engine::Ref<engine::Transform> self;
    int waypointsPassed = -1;
    float distanceToNextWaypoint = 0;
    float passedDistance = 0;
    float totalWaypointsPassedDistance = 0;
    float startDelay = 0;  // seconds after "GO" an AI driver waits (grid rows leave in turn)
    // Laps an AI driver drives before it stops past the line (0: it never stops): the race's
    // `laps` + 1, as the race finishes the player when his lap count exceeds `laps`.
    int lapsToDrive = 0;

    void OnEnable() override;
    void OnDisable() override {}
    void Update() override;
    virtual float GetTotalPassedDistance() const;

    // The lap counter of the car's AI controller (0 without one).
    int Laps() const;
    // Holds or frees the handbrake through the car's driver (the race holds it until "GO").
    void HoldHandbrake(bool hold);
    // Ends an AI driver's race: marked finished, its AI off, braking to a stop where it is.
    void StopAtTheFinish();
};

}  // namespace game
