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
    auto* nav = engine::GameObject::Create("Navigator", transform());
    nav->transform()->SetLocalPosition({});
    navigator_.Reset(nav->transform());
}

void AICarController::OnEnable() {
    if (car_ && ControlCar) car_->StartEngine();
}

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

engine::Vector3 AICarController::Destination() const {
    if (aiType == AIType::ChasePlayer) return targetChase->position();
    const auto& points = waypointsContainer->waypoints;
    int i = Clamp(currentWaypoint, 0, static_cast<int>(points.size()) - 1);
    return points[i] ? points[i]->position() : transform()->position();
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
    if (rayAngleDot > 1) rayAngleDot = 0;
    SideRays();
    float speed = car_ ? car_->speed() : 0;
    rayAngleDot += engine::Time::deltaTime() * Lerp(raySpeed * 0.5f, raySpeed, speed / 50.0f);
}

void AICarController::SideRays() {
    steerInputOffset = 0;
    dynamicRayWidth =
        Lerp(static_cast<float>(sideRayWidth), static_cast<float>(forwardRayWidth), rayAngleDot);
    if (!(dynamicRayWidth > 0)) return;
    auto cast = [&](float degrees) -> float {
        engine::Vector3 dir = engine::Quaternion::AngleAxis(degrees, up_) * forward_;
        auto hit = engine::Physics::Raycast(rayOrigin_, dir, dynamicRayWidth, obstacleLayers.bits(),
                                            engine::QueryTriggerInteraction::Ignore);
        if (!hit || (body_ && hit->rigidbody == body_)) return -1;
        return hit->distance;
    };
    float left = cast(Lerp(-80.0f, 3.0f, rayAngleDot));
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
    Navigate(speed, car_->changingGear(), dt);
    if (aiType == AIType::FollowWaypoints && to.magnitude() < waypointsContainer->passDistance) {
        ++currentWaypoint;
        ++totalWaypointPassed;
        if (currentWaypoint >= static_cast<int>(waypointsContainer->waypoints.size())) {
            currentWaypoint = 0;
            ++lap;
        }
    }
    if (!ControlCar) return;
    Feed(speed, dt);
    float forwardVelocity =
        body_ ? transform()->InverseTransformDirection(body_->velocity()).z : speed / 3.6f;
    StuckCheck(speed, forwardVelocity, dt);
}

void AICarController::Navigate(float speed, bool changingGear, float) {
    engine::Vector3 local = transform()->InverseTransformDirection(desiredVelocity);
    float s = Clamp(local.x * 1.5f, -1.0f, 1.0f);
    steerInput = reversing ? Clamp(-s, -1.0f, 1.0f) : (ignoreWaypointNow ? 0.0f : s);
    // A zone that asks for 0 (or less) is a stop: full brake, no throttle.
    const bool stopZone = inBrakeZone && !(maximumSpeedInBrakeZone > 0);
    if (inBrakeZone) {
        brakeInput =
            stopZone ? 1.0f : Clamp01((speed - maximumSpeedInBrakeZone) / maximumSpeedInBrakeZone);
        gasInput =
            changingGear || stopZone ? 0.0f : 1.0f - Clamp01(speed / maximumSpeedInBrakeZone);
    } else {
        brakeInput = speed >= 25 ? 0.85f * std::fabs(steerInput) : 0.0f;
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
        if (limitSpeed)
            throttle *= maximumSpeed > 0 ? Clamp01(Lerp(10.0f, 0.0f, speed / maximumSpeed)) : 0.0f;
    }
    float offset = reversing ? -steerInputOffset : steerInputOffset;
    float target = steerInput + offset;
    steerOut_ = smoothedSteer ? Lerp(steerOut_, target, dt * 20.0f) : target;
    throttleOut_ = throttle;
    // The controller backs up on its brake input.
    brakeOut_ = reversing ? gasInput : brakeInput;
    if (driver_)
        driver_->Drive({.throttle = throttleOut_, .brake = brakeOut_, .steer = steerOut_},
                       engine::DriverKind::AI);
}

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
        .Field("currentWaypoint", &A::currentWaypoint)
        .Field("lap", &A::lap)
        .Field("totalWaypointPassed", &A::totalWaypointPassed)
        .Field("inBrakeZone", &A::inBrakeZone)
        .Field("maximumSpeedInBrakeZone", &A::maximumSpeedInBrakeZone)
        .Field("reversing", &A::reversing);
}

}  // namespace game
