#pragma once
// A car of the city's traffic: a catalogue car with real vehicle physics, driven through its
// VehicleDriver from road point to road point. It slows for what is ahead in its lane, honks
// after a bump, and a hard crash knocks it out for TIME_TO_RESET_CAR seconds.
//
// Speeds are metres per second. The car aims for `TargetSpeed()`:
//   dot = (2 maxSteerAngle - |steeringAngle|) / (2 maxSteerAngle), target = dot^2 maxCarSpeed,
// less `stoppingSpeed` = maxCarSpeed (1 - d / rayWidth) for an obstacle d metres ahead, never
// below 0. A closer obstacle slows it more; one at the bumper stops it. Whatever the slow-down,
// it never plans to close on what is ahead to less than `kQueueGap`.
//
// At a junction (a road point marked `junction`, its stop line) the car picks its way on before
// it gets there, shows it with the indicators, and holds at the line while the junction's rule
// (TrafficYield.h) gives another car the right of way. A car held for `kRecycleBlocker` seconds
// behind a traffic car that has not moved for longer than a knock-out lasts (a wreck that did not
// get going again, a car stuck for good) sends the blocker back to the pool. Headlights follow
// `lightsOn` (the day-night signal, through the traffic controller); the brake lights follow the
// brake pedal.
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/LayerMask.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/vehicle/CarControls.h"
#include "game/citylife/TrafficYield.h"

namespace engine {
class Rigidbody;
class VehicleController;
class VehicleDriver;
}  // namespace engine

namespace game {

class Horn;
class TrafficRoadPoint;

class TrafficCar : public engine::Component {
public:
    std::string TypeName() const override { return "TrafficCar"; }

    static constexpr float UPDATE_TIME = 0.33333f;
    static constexpr float IMPULSE_TO_HORN = 500.0f;
    static constexpr float IMPULSE_TO_DESTROY = 4000.0f;
    static constexpr float TIME_TO_RESET_CAR = 20.0f;
    static constexpr float kLookOut = 30.0f;         // metres before a stop line it starts to care
    static constexpr float kStopShort = 2.0f;        // its centre stands this far before the line
    static constexpr float kStopDecel = 3.5f;        // m/s² it plans to brake with for the line
    static constexpr float kRecycleBlocker = 10.0f;  // seconds behind a wreck before it goes
    static constexpr float kClearOfExit = 7.0f;      // metres past the exit that end a crossing
    static constexpr float kQueueGap = 1.5f;         // metres it keeps behind what it follows

    // Scene and template settings.
    float updateDestinationDistance = 1.0f;  // metres from a road point that count as reached
    float maxSteerAngle = 35.0f;             // degrees
    float maxCarSpeed = 3.0f;                // m/s
    float rayWidth = 5.0f;                   // metres looked ahead
    engine::LayerMask collisionMask{0};      // what it slows down for
    engine::LayerMask roadMask{0};           // the road: bumps with it are not crashes
    bool logCollisions = false;

    // Run-time state.
    float currentDotSpeed = 0;
    float steeringAngle = 0;  // degrees, negative toward the right (as the wheels turn)
    float dot = 1;
    float stoppingSpeed = 0;  // m/s
    bool IsCarDestroyed = false;
    int honks = 0;   // horn blasts started, for whoever listens
    int serial = 0;  // 1, 2, ... in the order the cars were made: tells pooled copies apart
    engine::Ref<TrafficRoadPoint> CurrentRoadPoint;
    bool lightsOn = false;  // headlights
    bool yielding = false;  // holding at a stop line for another car
    float waited = 0;       // seconds spent yielding at the line
    int bumps = 0;          // bumps above IMPULSE_TO_HORN with other traffic cars

    // Crashes between traffic cars since the start (each pair's bump counted once), and those
    // where one of the two was at or in a junction.
    struct Crashes {
        int total = 0, atJunctions = 0;
    };
    static Crashes& crashes();

    // What the junction rule knows of this car; `atJunction` false when it is near none.
    const JunctionCar& junctionState() const { return junction_; }
    bool atJunction() const { return atJunction_; }
    // Where it leaves the junction ahead (null when not near one).
    TrafficRoadPoint* exitPoint() const { return after_.Get(); }

    // The car's speed over maxCarSpeed (0 when maxCarSpeed is not positive).
    float speed() const;
    // What the car aims for now, m/s, never negative.
    float TargetSpeed() const;
    // The template's speed plus a fresh variation: a reused car never drifts.
    void SetSpeedVariation(float variation);
    float templateSpeed() const { return templateSpeed_; }

    // Back into service where it stands.
    void Reset();
    // A bump of this impulse (N s) against `other`: honk, or knock out and honk.
    void OnImpact(float impulse, engine::GameObject* other);

    engine::Routine EnableHorn(float seconds, int count);
    engine::Routine ResetCar();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void DestinationTick(float dt);
    void UpdateDestination();
    void LookAhead();
    void Drive(float dt);
    void UpdateJunction(float dt);
    void WatchBlocker(engine::Rigidbody* hit);
    static std::vector<engine::Ref<TrafficCar>>& Live();

    engine::VehicleController* car_ = nullptr;
    engine::VehicleDriver* driver_ = nullptr;
    engine::Ref<Horn> horn_;
    float templateSpeed_ = 0;
    float noseOffset_ = 2.0f;  // from the car's centre to just past its front bumper
    engine::CarControls controls_;
    bool inService_ = false;
    float nextCheck_ = 0;
    engine::Ref<TrafficRoadPoint> after_;  // the way on, chosen for `afterFor_`
    engine::Ref<TrafficRoadPoint> afterFor_;
    // Crossing: from the stop line it passed to the exit, until it is clear of the exit.
    bool crossing_ = false;
    engine::Vector3 crossEntry_, crossExit_;
    engine::Ref<TrafficRoadPoint> crossExitPoint_;
    JunctionCar junction_;
    bool atJunction_ = false;
    engine::Vector3 heading_{0, 0, 1};
    float blockedFor_ = 0, stoodFor_ = 0;
    float obstacleAt_ = -1;  // metres to what the look ahead last saw (less what it drove since)
};

}  // namespace game
