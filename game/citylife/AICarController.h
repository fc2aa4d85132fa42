#pragma once
// Drives a car of the vehicle controller without a player, through the car's VehicleDriver:
// steers for the next point of a route (or a chased object), brakes in turns and in brake
// zones, sweeps a pair of side rays to steer round obstacles and backs up when stuck.
// Speeds are km/h as the controller reads them.
//
// The navigator child rides at the front axle and points the way: its desired velocity is the
// unit vector toward the destination, a point of the route moved `laneOffset` metres to the right
// of the way the route comes in (cars started side by side keep to their own line).
//
// Speed: full throttle on straights; before a corner of the route (a turn of more than
// kCornerMinAngle at the current point) it brakes, as in a brake zone, down to a corner speed
// that falls with the sharpness of the turn, starting where braking at kCornerDecel just gets it
// there. Braking in turns needs a real turn of the wheel (|steer| > kTurnBrakeSteer): any brake
// cuts the engine's drive, so a wobble on a straight must not. A car held by the race
// (`holdFor`) waits on its handbrake. A car that makes no headway toward its point for
// kRecoverAfter seconds (wedged, on its side, lost) is put back on the route at the point it
// last passed, facing the next one.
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
    static constexpr float kCornerMinAngle = 25.0f;  // degrees
    static constexpr float kCornerKmh = 38.0f;       // through a right-angled corner
    static constexpr float kCornerDecel = 6.0f;      // m/s² it plans to brake with
    static constexpr float kTurnBrakeSteer = 0.3f;
    static constexpr float kRecoverAfter = 10.0f;  // seconds without headway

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
    float laneOffset = 0;  // metres right of the route line
    float holdFor = 0;     // seconds still held at the start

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
    float cornerSpeed = 0;            // km/h the corner ahead asks for now (0: none)
    int recoveries = 0;               // times put back on the route
    bool reversing = false;           // backing up after being stuck
    engine::Vector3 desiredVelocity;  // the navigator's, world space (a unit vector)

    // One step of the physics rate with the given speed (km/h) and forward velocity (m/s);
    // split out so the rules can be run without a world.
    void Navigate(float speedKmh, bool changingGear, float dt);
    void Feed(float speedKmh, float dt);
    void StuckCheck(float speedKmh, float forwardVelocity, float dt);
    // The corner speed for a turn of `angle` degrees (0 when it is no corner), and whether a car
    // at `speedKmh`, `distance` metres from it, has to brake for it now.
    float CornerSpeedFor(float angle) const;
    static bool BrakeForCorner(float speedKmh, float cornerKmh, float distance);
    // Forgets how long it has made no headway (a car held at the start is not lost).
    void ResetHeadway();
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
    engine::Vector3 PointAt(int index) const;
    void PlanCorner(float speedKmh);
    void Recover(float dt);
    void SideRays();

    engine::VehicleController* car_ = nullptr;
    engine::VehicleDriver* driver_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    engine::Ref<engine::Transform> navigator_;
    engine::Vector3 rayOrigin_, forward_, up_;
    float throttleOut_ = 0, brakeOut_ = 0, steerOut_ = 0;
    float bestDistance_ = -1, noHeadway_ = 0;
    int headwayWaypoint_ = -1;
    int cornerFor_ = -1;  // the point whose corner it is braking for (held until passed)
};

}  // namespace game
