#include "game/citylife/TrafficCar.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/citylife/TrafficRoadPoint.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/Horn.h"

namespace game {
namespace {
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;

// How hard the pedals answer a speed error (per m/s).
constexpr float kPedalGain = 0.5f;
// Below this the car counts as standing: it holds the handbrake instead of braking, since the
// automatic gearbox backs up on the brake at a standstill.
constexpr float kStandingMs = 0.5f;
}  // namespace

void TrafficCar::Awake() {
    static int made = 0;
    serial = ++made;
    car_ = GetComponent<engine::VehicleController>();
    if (car_) driver_ = engine::VehicleDriver::Of(*car_);
    horn_.Reset(GetComponentInChildren<Horn>(true));
    templateSpeed_ = maxCarSpeed;
    if (auto* box = GetComponent<engine::BoxCollider>())
        noseOffset_ = box->center.z + box->size.z * 0.5f + 0.2f;
}

void TrafficCar::OnEnable() {
    Reset();
}

void TrafficCar::OnDisable() {
    if (horn_) horn_->Stop();
    if (driver_) driver_->Drive({.handbrake = 1}, engine::DriverKind::AI);
    inService_ = false;
    StopAllRoutines();
}

float TrafficCar::speed() const {
    if (!car_ || !(maxCarSpeed > 0)) return 0;
    return car_->speed() / 3.6f / maxCarSpeed;
}

float TrafficCar::TargetSpeed() const {
    if (IsCarDestroyed || !(maxCarSpeed > 0)) return 0;
    return std::max(0.0f, dot * dot * maxCarSpeed - stoppingSpeed);
}

void TrafficCar::SetSpeedVariation(float variation) {
    maxCarSpeed = std::max(0.5f, templateSpeed_ + variation);
}

void TrafficCar::Reset() {
    IsCarDestroyed = false;
    stoppingSpeed = 0;
    if (car_) car_->StartEngine();
    StopAllRoutines();
    inService_ = true;
    nextCheck_ = engine::Time::fixedDeltaTime();
}

// Every UPDATE_TIME from the step after (re)starting: the destination check and the look
// ahead. A timer in the fixed step rather than a routine: nothing is scheduled per tick.
void TrafficCar::DestinationTick(float dt) {
    nextCheck_ -= dt;
    if (nextCheck_ > 0) return;
    nextCheck_ += UPDATE_TIME;
    if (CurrentRoadPoint) {
        // The point it was given is its destination: it moves on only when that point is
        // reached (skipping it would cut corners across the other lane).
        engine::Vector3 to = CurrentRoadPoint->transform()->position() - transform()->position();
        to.y = 0;
        if (to.magnitude() <= updateDestinationDistance) UpdateDestination();
    }
    LookAhead();
}

void TrafficCar::UpdateDestination() {
    if (CurrentRoadPoint) CurrentRoadPoint.Reset(CurrentRoadPoint->GetNextPoint());
}

void TrafficCar::LookAhead() {
    stoppingSpeed = 0;
    if (collisionMask.value == 0 || !(rayWidth > 0)) return;
    engine::Transform* t = transform();
    // At the body's middle height: a ray higher up would pass over a low car ahead.
    engine::Vector3 origin = t->position() + t->forward() * noseOffset_;
    auto hit = engine::Physics::Raycast(origin, t->forward(), rayWidth, collisionMask.bits(),
                                        engine::QueryTriggerInteraction::Ignore);
    if (!hit) return;
    stoppingSpeed = maxCarSpeed * (1.0f - Clamp01(hit->distance / rayWidth));
}

void TrafficCar::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    if (inService_ && !IsCarDestroyed) DestinationTick(dt);
    Drive(dt);
}

void TrafficCar::Drive(float dt) {
    currentDotSpeed = speed();
    float target = 0;
    if (CurrentRoadPoint) {
        engine::Vector3 to = CurrentRoadPoint->transform()->position() - transform()->position();
        to.y = 0;
        if (to.sqrMagnitude() > 1e-6f)
            target = Clamp(
                (engine::Vector3::Angle(transform()->right(), to.normalized()) - 90.0f) * 2.5f,
                -maxSteerAngle, maxSteerAngle);
    }
    steeringAngle = engine::Mathf::Lerp(steeringAngle, target, dt * 5.0f);
    dot = maxSteerAngle > 0 ? (2 * maxSteerAngle - std::fabs(steeringAngle)) / (2 * maxSteerAngle)
                            : 1.0f;
    if (!car_ || !driver_) return;
    // With no road point ahead the car stands where it is.
    const float wanted = CurrentRoadPoint ? TargetSpeed() : 0.0f;
    const float now = car_->speed() / 3.6f;
    const float error = wanted - now;
    controls_.steer = maxSteerAngle > 0 ? Clamp(-steeringAngle / maxSteerAngle, -1.0f, 1.0f) : 0;
    controls_.throttle = error > 0 ? Clamp01(error * kPedalGain) : 0.0f;
    controls_.brake = 0;
    controls_.handbrake = 0;
    if (wanted < 0.05f && now < kStandingMs) {
        controls_.handbrake = 1;
    } else if (error < -0.5f) {
        controls_.brake = Clamp01(-error * kPedalGain);
    }
    controls_.horn = horn_ && horn_->isPlaying();
    driver_->Drive(controls_, engine::DriverKind::AI);
}

void TrafficCar::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && roadMask.Contains(collision.gameObject->layer())) return;
    OnImpact(collision.impulse.magnitude(), collision.gameObject);
}

void TrafficCar::OnImpact(float impulse, engine::GameObject* other) {
    if (!std::isfinite(impulse)) return;
    if (logCollisions)
        engine::Log::Info(engine::Format("Collision with [{0}] - {1}",
                                         other ? other->name() : std::string("?"), impulse));
    if (impulse > IMPULSE_TO_DESTROY) {
        GlobalEvents::OnTrafficCarDestroyed(gameObject(), other);
        IsCarDestroyed = true;
        inService_ = false;
        StopAllRoutines();
        if (horn_) horn_->Stop();
        StartRoutine(ResetCar());
    }
    if (impulse > IMPULSE_TO_HORN) StartRoutine(EnableHorn(engine::Random::Range(1.0f, 2.0f), 1));
}

engine::Routine TrafficCar::EnableHorn(float seconds, int count) {
    co_await engine::NextFrame();
    for (int i = 0; i < count; ++i) {
        ++honks;
        if (horn_) horn_->Play();
        co_await engine::Wait(std::max(0.0f, seconds + engine::Random::Range(-seconds, seconds)));
        if (horn_) horn_->Stop();
        co_await engine::Wait(0.5f);
    }
}

engine::Routine TrafficCar::ResetCar() {
    co_await engine::Wait(TIME_TO_RESET_CAR);
    Reset();
}

CD_REGISTER_COMPONENT(TrafficCar) {
    type.Field("updateDestinationDistance", &TrafficCar::updateDestinationDistance)
        .Field("maxSteerAngle", &TrafficCar::maxSteerAngle)
        .Field("maxCarSpeed", &TrafficCar::maxCarSpeed)
        .Field("rayWidth", &TrafficCar::rayWidth)
        .Field("collisionMask", &TrafficCar::collisionMask)
        .Field("roadMask", &TrafficCar::roadMask)
        .Field("logCollisions", &TrafficCar::logCollisions)
        .Field("steeringAngle", &TrafficCar::steeringAngle)
        .Field("stoppingSpeed", &TrafficCar::stoppingSpeed)
        .Field("IsCarDestroyed", &TrafficCar::IsCarDestroyed)
        .Field("honks", &TrafficCar::honks)
        .Field("CurrentRoadPoint", &TrafficCar::CurrentRoadPoint);
}

}  // namespace game
