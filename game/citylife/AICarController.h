#pragma once
// Drives a car of the vehicle controller without a player, through the car's VehicleDriver:
// steers for the next point of a route (or a chased object), brakes in turns and in brake
// zones, sweeps a pair of side rays to steer round obstacles and backs up when stuck.
// Speeds are km/h as the controller reads them.
//
// The navigator child rides at the front axle and points the way: its desired velocity is the
// unit vector toward the destination.
#include "engine/runtime/Component.h"
#include "engine/runtime/LayerMask.h"
#include "engine/runtime/Object.h"

namespace engine {
class Rigidbody;
class VehicleController;
class VehicleDriver;
}  // namespace engine

namespace game {

class WaypointsContainer;

class AICarController : public engine::Component {
public:
    std::string TypeName() const override { return "AICarController"; }

    enum class AIType : int { FollowWaypoints = 0, ChasePlayer = 1 };
    static constexpr float RAYCAST_REPEAT_TIME = 0.25f;
    static constexpr float kReverseAfter = 2.0f;  // seconds stuck
    static constexpr float kForwardAfter = 4.0f;

    AIType aiType = AIType::FollowWaypoints;
    engine::Ref<WaypointsContainer> waypointsContainer;
    engine::Ref<engine::Transform> targetChase;
    engine::LayerMask obstacleLayers{-1};
    int forwardRayWidth = 20;
    int sideRayWidth = 10;
    float raySpeed = 1.0f;
    float inputInTurn = 0.9f;
    bool limitSpeed = false;
    float maximumSpeed = 100.0f;
    bool smoothedSteer = true;
    bool ControlCar = true;

    // State.
    int currentWaypoint = 0;
    int lap = 0;
    int totalWaypointPassed = 0;
    float steerInput = 0, gasInput = 0, brakeInput = 0;
    float resetTime = 0;
    bool inBrakeZone = false;
    float maximumSpeedInBrakeZone = 0;
    bool ignoreWaypointNow = false;
    float steerInputOffset = 0, rayAngleDot = 0, dynamicRayWidth = 0;
    bool reversing = false;           // backing up after being stuck
    engine::Vector3 desiredVelocity;  // the navigator's, world space (a unit vector)

    // One step of the physics rate with the given speed (km/h) and forward velocity (m/s);
    // split out so the rules can be run without a world.
    void Navigate(float speedKmh, bool changingGear, float dt);
    void Feed(float speedKmh, float dt);
    void StuckCheck(float speedKmh, float forwardVelocity, float dt);
    // What the controller was last told.
    float throttleOut() const { return throttleOut_; }
    float brakeOut() const { return brakeOut_; }
    float steerOut() const { return steerOut_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool CheckRoute();
    engine::Vector3 Destination() const;
    void SideRays();

    engine::VehicleController* car_ = nullptr;
    engine::VehicleDriver* driver_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    engine::Ref<engine::Transform> navigator_;
    engine::Vector3 rayOrigin_, forward_, up_;
    float throttleOut_ = 0, brakeOut_ = 0, steerOut_ = 0;
};

}  // namespace game
