#pragma once
// A car of the city's traffic: a catalogue car with real vehicle physics, driven through its
// VehicleDriver from road point to road point. It slows for what is ahead in its lane, honks
// after a bump, and a hard crash knocks it out for TIME_TO_RESET_CAR seconds.
//
// Speeds are metres per second. The car aims for `TargetSpeed()`:
//   dot = (2 maxSteerAngle - |steeringAngle|) / (2 maxSteerAngle), target = dot^2 maxCarSpeed,
// less `stoppingSpeed` = maxCarSpeed (1 - d / rayWidth) for an obstacle d metres ahead, never
// below 0. A closer obstacle slows it more; one at the bumper stops it.
#include "engine/runtime/Component.h"
#include "engine/runtime/LayerMask.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/vehicle/CarControls.h"

namespace engine {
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

    engine::VehicleController* car_ = nullptr;
    engine::VehicleDriver* driver_ = nullptr;
    engine::Ref<Horn> horn_;
    float templateSpeed_ = 0;
    float noseOffset_ = 2.0f;  // from the car's centre to just past its front bumper
    engine::CarControls controls_;
    bool inService_ = false;
    float nextCheck_ = 0;
};

}  // namespace game
