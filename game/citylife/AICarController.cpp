/*
 * Drives a car along a waypoint route or after a target by turning a goal point into steering,
 * throttle and brake. Update sweeps a pair of obstacle rays and leaves a steering correction;
 * FixedUpdate picks the destination, plans for the corner ahead, computes the inputs, advances the
 * route and then feeds the car. Two watchdogs run last: StuckCheck makes the car back up, and
 * Recover puts a car that gains no ground back on the route. Speeds are in km/h unless divided by
 * 3.6.
 */
#include "game/citylife/AICarController.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/citylife/AIWaypoints.h"

namespace game {
namespace {
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;
constexpr float kAgentSpeed = 1.0f;  // the navigator's speed: its desired velocity is a unit vector
}  // namespace

void AICarController::Awake() {
    car_ = GetComponent<engine::VehicleController>();
    if (car_) driver_ = engine::VehicleDriver::Of(*car_);
    body_ = GetComponent<engine::Rigidbody>();
    if (!waypointsContainer)
        waypointsContainer.Reset(engine::FindFirstObjectOfType<WaypointsContainer>());
    // Distances to the goal are measured from this child, which Update moves to the front axle.
    auto* nav = engine::GameObject::Create("Navigator", transform());
    nav->transform()->SetLocalPosition({});
    navigator_.Reset(nav->transform());
}

void AICarController::OnEnable() {
    if (car_ && ControlCar) car_->StartEngine();
}

// Disabling the component keeps a broken setup from logging its error on every physics step. It
// must pass before Destination or PointAt is used: PointAt divides by the waypoint count, and
// Destination reads the chase target.
bool AICarController::CheckRoute() {
    const char* error = nullptr;
    if (aiType == AIType::FollowWaypoints) {
        if (!waypointsContainer)
            error = "Waypoints Container Couldn't Found!";
        else if (waypointsContainer->waypoints.empty())
            error = "Waypoints Container Doesn't Have Any Waypoints!";
    } else if (!targetChase) {
        error = "Target Chase Couldn't Found!";
    }
    if (!error) return true;
    engine::Log::Error(error);
    SetEnabled(false);
    return false;
}

engine::Vector3 AICarController::PointAt(int index) const {
    const auto& points = waypointsContainer->waypoints;
    const int n = static_cast<int>(points.size());
    // The remainder of a negative number is negative in C++, hence the second step: with 5 points,
    // index -1 gives 4 and index 5 gives 0.
    const int i = ((index % n) + n) % n;
    return points[static_cast<size_t>(i)] ? points[static_cast<size_t>(i)]->position()
                                          : transform()->position();
}

engine::Vector3 AICarController::Destination() const {
    if (aiType == AIType::ChasePlayer) return targetChase->position();
    const int n = static_cast<int>(waypointsContainer->waypoints.size());
    const int c = Clamp(currentWaypoint, 0, n - 1);
    engine::Vector3 p = PointAt(c);
    if (laneOffset != 0 && n >= 2) {
        engine::Vector3 in = p - PointAt(c - 1);
        in.y = 0;
        // Coincident points give no direction, so the offset is skipped. Otherwise a positive
        // offset lies to the right of travel: heading along +z, the side vector is +x.
        if (in.sqrMagnitude() > 1e-6f)
            p += engine::Vector3{in.z, 0, -in.x}.normalized() * laneOffset;
    }
    return p;
}

// Returns 0 for no limit. Sharper turns give lower speeds: 90 degrees gives kCornerKmh and 45
// gives twice that, with a floor of 15 km/h.
float AICarController::CornerSpeedFor(float angle) const {
    if (!(angle >= kCornerMinAngle)) return 0;
    const float v = std::max(15.0f, kCornerKmh * 90.0f / angle);
    // A car held below that anyway needs no braking for it.
    if (limitSpeed && v >= maximumSpeed) return 0;
    return v;
}

// Slowing from 72 to 36 km/h (20 to 10 m/s) needs 150 / kCornerDecel metres plus 5 for reaction.
// Already at 36 km/h the sum is only 2.5 m, so the 12 m floor decides.
bool AICarController::BrakeForCorner(float speedKmh, float cornerKmh, float distance) {
    if (!(cornerKmh > 0)) return false;
    const float v = speedKmh / 3.6f, vc = cornerKmh / 3.6f;
    // Where braking at kCornerDecel just gets it down, with a quarter second to react; close
    // to the corner it keeps to the corner speed.
    const float need = (v * v - vc * vc) / (2.0f * kCornerDecel) + v * 0.25f;
    return distance <= std::max(need, 12.0f);
}

void AICarController::PlanCorner(float speed) {
    cornerSpeed = 0;
    if (aiType != AIType::FollowWaypoints) return;
    const int n = static_cast<int>(waypointsContainer->waypoints.size());
    if (n < 3) return;
    const engine::Vector3 p = PointAt(currentWaypoint);
    engine::Vector3 in = p - PointAt(currentWaypoint - 1), out = PointAt(currentWaypoint + 1) - p;
    in.y = out.y = 0;
    if (in.sqrMagnitude() < 1e-6f || out.sqrMagnitude() < 1e-6f) return;
    const float corner = CornerSpeedFor(engine::Vector3::Angle(in, out));
    engine::Vector3 to = p - navigator_->position();
    to.y = 0;
    // It turns for the next point once this one counts as passed.
    const float distance = std::max(0.0f, to.magnitude() - waypointsContainer->passDistance);
    // Once braking for a corner it keeps to the corner speed until the corner is passed.
    if (cornerFor_ == currentWaypoint || BrakeForCorner(speed, corner, distance)) {
        cornerSpeed = corner;
        // As the car slows, its braking distance shrinks, and the distance test alone could
        // release the brake and apply it again; remembering the waypoint prevents that. The value
        // -1 matches no waypoint.
        cornerFor_ = corner > 0 ? currentWaypoint : -1;
    }
}

// With -1 the next Recover call sees a new waypoint and takes a fresh distance to measure against.
void AICarController::ResetHeadway() {
    noHeadway_ = 0;
    headwayWaypoint_ = -1;
}

void AICarController::Recover(float dt) {
    if (aiType != AIType::FollowWaypoints || !body_) return;
    engine::Vector3 to = Destination() - navigator_->position();
    to.y = 0;
    const float d = to.magnitude();
    // Progress counts once it beats the stored distance by more than 2 m: from 30 m the clock
    // restarts below 28. Small gains add up, while circling or swaying does not count.
    if (currentWaypoint != headwayWaypoint_ || d < bestDistance_ - 2.0f) {
        headwayWaypoint_ = currentWaypoint;
        bestDistance_ = d;
        noHeadway_ = 0;
        return;
    }
    noHeadway_ += dt;
    if (noHeadway_ < kRecoverAfter) return;
    // Back on the route just past the point it last passed, facing the one it drives for.
    const engine::Vector3 from = PointAt(currentWaypoint - 1), next = PointAt(currentWaypoint);
    engine::Vector3 along = next - from;
    along.y = 0;
    if (along.sqrMagnitude() < 1e-6f) along = transform()->forward();
    along = along.normalized();
    engine::Vector3 at = from + along * 3.0f;
    at.y = from.y + 0.8f;
    transform()->SetPositionAndRotation(at, engine::Quaternion::LookRotation(along));
    // Old speed and spin would otherwise carry the car away from the spot where it was just
    // placed.
    body_->SetVelocity({});
    body_->SetAngularVelocity({});
    reversing = false;
    resetTime = 0;
    ++recoveries;
    ResetHeadway();
}

void AICarController::Update() {
    engine::Transform* nav = navigator_.Get();
    if (!nav) return;
    // At the front axle, so the car turns about where it steers.
    if (car_) {
        float frontZ = car_->handling.wheelBase * 0.5f;
        nav->SetLocalPosition({0, nav->localPosition().y, frontZ});
    }
    rayOrigin_ = nav->position() + engine::Vector3{0, 0.5f, 0};
    forward_ = transform()->forward();
    up_ = transform()->up();
    // The sweep runs from 0 to 1 and starts over; resetting it before the rays are cast means they
    // see at most 1. Its rate doubles between standstill and 50 km/h.
    if (rayAngleDot > 1) rayAngleDot = 0;
    SideRays();
    float speed = car_ ? car_->speed() : 0;
    rayAngleDot += engine::Time::deltaTime() * Lerp(raySpeed * 0.5f, raySpeed, speed / 50.0f);
}

// Both rays start 80 degrees to the side and swing to the front as rayAngleDot grows, while their
// length goes from sideRayWidth to forwardRayWidth.
void AICarController::SideRays() {
    steerInputOffset = 0;
    dynamicRayWidth =
        Lerp(static_cast<float>(sideRayWidth), static_cast<float>(forwardRayWidth), rayAngleDot);
    if (!(dynamicRayWidth > 0)) return;
    auto cast = [&](float degrees) -> float {
        engine::Vector3 dir = engine::Quaternion::AngleAxis(degrees, up_) * forward_;
        auto hit = engine::Physics::Raycast(rayOrigin_, dir, dynamicRayWidth, obstacleLayers.bits(),
                                            engine::QueryTriggerInteraction::Ignore);
        // -1 stands for no obstacle, since 0 is a real distance; the car's own body is not an
        // obstacle.
        if (!hit || (body_ && hit->rigidbody == body_)) return -1;
        return hit->distance;
    };
    float left = cast(Lerp(-80.0f, 3.0f, rayAngleDot));
    // A hit on the left pushes right, harder when near and ahead: at half length with rayAngleDot
    // 0.5 it adds 0.25. The right ray pushes the other way.
    if (left >= 0) steerInputOffset += Lerp(1.0f, 0.0f, left / dynamicRayWidth) * rayAngleDot;
    float right = cast(Lerp(80.0f, 3.0f, rayAngleDot));
    if (right >= 0) steerInputOffset += Lerp(-1.0f, 0.0f, right / dynamicRayWidth) * rayAngleDot;
}

void AICarController::FixedUpdate() {
    if (!car_) return;
    car_->isAIControlled = ControlCar;
    if (!car_->canControl) return;
    float dt = engine::Time::fixedDeltaTime();
    float speed = car_->speed();
    if (!CheckRoute()) return;
    engine::Vector3 to = Destination() - navigator_->position();
    to.y = 0;
    if (to.sqrMagnitude() > 1e-6f) desiredVelocity = to.normalized() * kAgentSpeed;
    PlanCorner(speed);
    Navigate(speed, car_->changingGear(), dt);
    if (aiType == AIType::FollowWaypoints && to.magnitude() < waypointsContainer->passDistance) {
        ++currentWaypoint;
        ++totalWaypointPassed;
        if (currentWaypoint >= static_cast<int>(waypointsContainer->waypoints.size())) {
            currentWaypoint = 0;
            ++lap;
        }
    }
    // Route progress and inputs stay current even when this component does not control the car;
    // only the output stops here.
    if (!ControlCar) return;
    if (holdFor > 0) {
        // Held at the start: on the handbrake, not stuck and not lost.
        holdFor -= dt;
        resetTime = 0;
        ResetHeadway();
        if (driver_) {
            engine::CarControls held = driver_->SignalsNow();
            held.handbrake = 1;
            driver_->Drive(held, engine::DriverKind::AI);
        }
        return;
    }
    Feed(speed, dt);
    float forwardVelocity =
        body_ ? transform()->InverseTransformDirection(body_->velocity()).z : speed / 3.6f;
    // These run after Feed, so a change of reversing reaches steering and pedals together in the
    // next step.
    StuckCheck(speed, forwardVelocity, dt);
    Recover(dt);
}

void AICarController::Navigate(float speed, bool changingGear, float) {
    engine::Vector3 local = transform()->InverseTransformDirection(desiredVelocity);
    // desiredVelocity has length 1, so full lock comes at a sideways part of two thirds, about 42
    // degrees off the nose.
    float s = Clamp(local.x * 1.5f, -1.0f, 1.0f);
    // In reverse the wheel is mirrored so the nose still swings towards the goal;
    // ignoreWaypointNow leaves steering to the obstacle rays.
    steerInput = reversing ? Clamp(-s, -1.0f, 1.0f) : (ignoreWaypointNow ? 0.0f : s);
    // A zone that asks for 0 (or less) is a stop: full brake, no throttle.
    // A corner ahead works as a brake zone of its corner speed (the slower of the two wins).
    const bool zone = inBrakeZone || cornerSpeed > 0;
    float target = inBrakeZone ? maximumSpeedInBrakeZone : cornerSpeed;
    if (inBrakeZone && cornerSpeed > 0) target = std::min(target, cornerSpeed);
    const bool stopZone = zone && !(target > 0);
    if (zone) {
        // With a target of 40, the brake is 0 up to 40, 0.5 at 60 and full from 80, while the
        // throttle fades from 1 at rest to 0 at 40. A stop is handled apart because it would
        // divide by zero.
        brakeInput = stopZone ? 1.0f : Clamp01((speed - target) / target);
        gasInput = changingGear || stopZone ? 0.0f : 1.0f - Clamp01(speed / target);
    } else {
        // Any brake cuts the drive: only a real turn of the wheel brakes.
        const float turn = std::fabs(steerInput);
        brakeInput = speed >= 25 && turn > kTurnBrakeSteer ? 0.85f * turn : 0.0f;
        // From 10 km/h the throttle drops with steering, but not below inputInTurn; slower than
        // that it stays full, so the car can pull away with the wheel turned.
        if (speed >= 10 && !changingGear)
            gasInput = Clamp(1.0f - std::fabs(s / kAgentSpeed), inputInTurn, 1.0f);
        else
            gasInput = changingGear ? 0.0f : 1.0f;
    }
}

void AICarController::Feed(float speed, float dt) {
    float throttle = 0;
    if (!reversing) {
        throttle = gasInput;
        // The clamped ramp leaves full throttle up to 90% of maximumSpeed and then fades it: with
        // a maximum of 100, a speed of 95 gives half and 100 gives none.
        if (limitSpeed)
            throttle *= maximumSpeed > 0 ? Clamp01(Lerp(10.0f, 0.0f, speed / maximumSpeed)) : 0.0f;
    }
    float offset = reversing ? -steerInputOffset : steerInputOffset;
    float target = steerInput + offset;
    steerOut_ = smoothedSteer ? Lerp(steerOut_, target, dt * 20.0f) : target;
    throttleOut_ = throttle;
    // The controller backs up on its brake input.
    brakeOut_ = reversing ? gasInput : brakeInput;
    if (driver_) {
        // Pedals and wheel; the lamps and indicators stay as they are.
        engine::CarControls c = driver_->SignalsNow();
        c.throttle = throttleOut_;
        c.brake = brakeOut_;
        c.steer = steerOut_;
        c.handbrake = 0;
        driver_->Drive(c, engine::DriverKind::AI);
    }
}

// One clock serves both limits, so backing up lasts about kForwardAfter minus kReverseAfter unless
// 20 km/h comes first. Driving forward between 5 and 20 km/h leaves the clock as it is, so
// separate slow spells add up.
void AICarController::StuckCheck(float speed, float forwardVelocity, float dt) {
    // Backing up keeps the clock running, so a car reversing slowly still turns forward again.
    if ((speed <= 5 && forwardVelocity < 1) || reversing) resetTime += dt;
    if (resetTime >= kReverseAfter) reversing = true;
    if (resetTime >= kForwardAfter || speed >= 20) {
        reversing = false;
        resetTime = 0;
    }
}

void AICarController::OnTriggerEnter(engine::Collider& other) {
    if (auto* zone = other.GetComponent<AIBrakeZone>()) {
        // The flag is separate from the speed because a zone speed of 0 is valid and means stop.
        inBrakeZone = true;
        maximumSpeedInBrakeZone = zone->targetSpeed;
    }
}

void AICarController::OnTriggerExit(engine::Collider& other) {
    if (other.GetComponent<AIBrakeZone>()) {
        inBrakeZone = false;
        maximumSpeedInBrakeZone = 0;
    }
}

namespace {
// Initialising this constant is what runs the registration. The numbers have to match the
// enumerators of AIType.
const bool cdAITypeRegistered = [] {
    engine::RegisterEnum<AICarController::AIType>("AICarController.AIType",
                                                  {{"FollowWaypoints", 0}, {"ChasePlayer", 1}});
    return true;
}();
}  // namespace

CD_REGISTER_COMPONENT(WaypointsContainer) {
    type.Field("waypoints", &WaypointsContainer::waypoints)
        .Field("passDistance", &WaypointsContainer::passDistance);
}

CD_REGISTER_COMPONENT(AIBrakeZone) {
    type.Field("targetSpeed", &AIBrakeZone::targetSpeed);
}

// Live state such as currentWaypoint, lap and reversing has keys next to the tuning values; the
// computed steering, throttle and brake inputs have none.
CD_REGISTER_COMPONENT(AICarController) {
    using A = AICarController;
    type.Field("aiType", &A::aiType)
        .Field("waypointsContainer", &A::waypointsContainer)
        .Field("targetChase", &A::targetChase)
        .Field("obstacleLayers", &A::obstacleLayers)
        .Field("forwardRayWidth", &A::forwardRayWidth)
        .Field("sideRayWidth", &A::sideRayWidth)
        .Field("raySpeed", &A::raySpeed)
        .Field("inputInTurn", &A::inputInTurn)
        .Field("limitSpeed", &A::limitSpeed)
        .Field("maximumSpeed", &A::maximumSpeed)
        .Field("smoothedSteer", &A::smoothedSteer)
        .Field("ControlCar", &A::ControlCar)
        .Field("laneOffset", &A::laneOffset)
        .Field("holdFor", &A::holdFor)
        .Field("cornerSpeed", &A::cornerSpeed)
        .Field("recoveries", &A::recoveries)
        .Field("currentWaypoint", &A::currentWaypoint)
        .Field("lap", &A::lap)
        .Field("totalWaypointPassed", &A::totalWaypointPassed)
        .Field("inBrakeZone", &A::inBrakeZone)
        .Field("maximumSpeedInBrakeZone", &A::maximumSpeedInBrakeZone)
        .Field("reversing", &A::reversing);
}

}  // namespace game
