#include "game/citylife/TrafficCar.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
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

engine::Vector3 Planar(engine::Vector3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

std::vector<engine::Ref<TrafficCar>>& TrafficCar::Live() {
    static std::vector<engine::Ref<TrafficCar>> live;
    return live;
}

TrafficCar::Crashes& TrafficCar::crashes() {
    static Crashes counts;
    return counts;
}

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
    auto& live = Live();
    std::erase_if(live, [this](const engine::Ref<TrafficCar>& c) { return !c || c.Get() == this; });
    live.emplace_back(this);
    // Placed anew: nothing stood or waited yet (a reset after a knock-out keeps the count, so a
    // wreck that does not get going is known for one).
    blockedFor_ = stoodFor_ = 0;
    Reset();
}

void TrafficCar::OnDisable() {
    std::erase_if(Live(),
                  [this](const engine::Ref<TrafficCar>& c) { return !c || c.Get() == this; });
    atJunction_ = false;
    yielding = false;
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
    waited = 0;
    crossing_ = false;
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
        // Held at a stop line, the line is not passed however near the car stands.
        if (to.magnitude() <= updateDestinationDistance && !yielding) UpdateDestination();
    }
    LookAhead();
}

void TrafficCar::UpdateDestination() {
    TrafficRoadPoint* from = CurrentRoadPoint.Get();
    if (!from) return;
    // The way on past a stop line was chosen on the approach (and shown by the indicators).
    TrafficRoadPoint* next =
        afterFor_.Get() == from && after_ ? after_.Get() : from->GetNextPoint();
    if (from->junction && next) {
        crossing_ = true;
        crossEntry_ = Planar(from->transform()->position());
        crossExit_ = Planar(next->transform()->position());
        crossExitPoint_.Reset(next);
    }
    waited = 0;
    after_ = {};
    afterFor_ = {};
    CurrentRoadPoint.Reset(next);
}

void TrafficCar::UpdateJunction(float dt) {
    TrafficRoadPoint* point = CurrentRoadPoint.Get();
    const engine::Vector3 at = Planar(transform()->position());
    // Still in the way of the junction's other paths until clear of the exit.
    if (crossing_ && (!point || (point != crossExitPoint_.Get() &&
                                 (at - crossExit_).magnitude() > kClearOfExit)))
        crossing_ = false;
    // Sent elsewhere (the population placed it anew): the way on is chosen again.
    if (afterFor_ && afterFor_.Get() != point) {
        afterFor_ = {};
        after_ = {};
    }
    if (point && point->junction && !crossing_ && afterFor_.Get() != point) {
        afterFor_.Reset(point);
        after_.Reset(point->GetNextPoint());
        // The way it comes in, until it is far enough out to take it from the line itself.
        const engine::Vector3 f = Planar(transform()->forward());
        if (f.sqrMagnitude() > 1e-6f) heading_ = f.normalized();
    }
    atJunction_ = false;
    if (crossing_) {
        junction_.entry = crossEntry_;
        junction_.exit = crossExit_;
        junction_.toEntry = 0;
        junction_.crossing = true;
        atJunction_ = true;
    } else if (point && point->junction && after_) {
        const engine::Vector3 entry = Planar(point->transform()->position());
        const float d = (entry - at).magnitude();
        if (d < kLookOut) {
            if (d > 3.0f) heading_ = (entry - at) / d;
            junction_.entry = entry;
            junction_.exit = Planar(after_->transform()->position());
            junction_.toEntry = d;
            junction_.crossing = false;
            atJunction_ = true;
        }
    }
    junction_.heading = heading_;
    junction_.serial = serial;
    junction_.knockedOut = IsCarDestroyed;
    junction_.speed = car_ ? car_->speed() / 3.6f : 0;
    bool hold = false;
    if (atJunction_ && !junction_.crossing && inService_ && !IsCarDestroyed) {
        static std::vector<JunctionCar> others;  // reused: no allocation per step once warm
        others.clear();
        const float near2 = yield::kSameJunction * yield::kSameJunction;
        for (const auto& ref : Live())
            if (TrafficCar* c = ref.Get();
                c && c != this && c->atJunction_ &&
                (c->junction_.entry - junction_.entry).sqrMagnitude() < near2)
                others.push_back(c->junction_);
        hold = yield::MustYield(junction_, others);
    }
    yielding = hold;
    if (hold && junction_.toEntry < yield::kPresent) waited += dt;
    junction_.waiting = yielding;
    junction_.waited = waited;
    // Standing still of its own accord (not held at a line): how long, for whoever is behind.
    stoodFor_ = junction_.speed < 0.3f && !yielding ? stoodFor_ + dt : 0.0f;
}

void TrafficCar::WatchBlocker(engine::Rigidbody* hit) {
    TrafficCar* other = hit ? hit->GetComponent<TrafficCar>() : nullptr;
    const bool standing = car_ && car_->speed() / 3.6f < kStandingMs;
    // A fresh wreck drives on after its knock-out: only one that still stands after it goes.
    if (!other || other == this || !standing || other->yielding ||
        other->stoodFor_ <= TIME_TO_RESET_CAR + kRecycleBlocker * 0.5f) {
        blockedFor_ = 0;
        return;
    }
    blockedFor_ += UPDATE_TIME;
    if (blockedFor_ < kRecycleBlocker) return;
    // A wreck that did not get going again (or a car stuck for good) in the lane: back to the
    // pool, the street goes on.
    blockedFor_ = 0;
    other->gameObject()->SetActive(false);
}

void TrafficCar::LookAhead() {
    stoppingSpeed = 0;
    obstacleAt_ = -1;
    if (collisionMask.value == 0 || !(rayWidth > 0)) return;
    engine::Transform* t = transform();
    // At the body's middle height: a ray higher up would pass over a low car ahead.
    engine::Vector3 origin = t->position() + t->forward() * noseOffset_;
    auto hit = engine::Physics::Raycast(origin, t->forward(), rayWidth, collisionMask.bits(),
                                        engine::QueryTriggerInteraction::Ignore);
    WatchBlocker(hit ? hit->rigidbody : nullptr);
    if (!hit) return;
    obstacleAt_ = hit->distance;
    stoppingSpeed = maxCarSpeed * (1.0f - Clamp01(hit->distance / rayWidth));
}

void TrafficCar::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    UpdateJunction(dt);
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
    float wanted = CurrentRoadPoint ? TargetSpeed() : 0.0f;
    const float now = car_->speed() / 3.6f;
    if (obstacleAt_ >= 0) {
        obstacleAt_ = std::max(0.0f, obstacleAt_ - now * dt);
        wanted = std::min(wanted,
                          std::sqrt(2.0f * kStopDecel * std::max(0.0f, obstacleAt_ - kQueueGap)));
    }
    // Held for another car: brake to stand just before the line.
    if (yielding)
        wanted = std::min(
            wanted, std::sqrt(2.0f * kStopDecel * std::max(0.0f, junction_.toEntry - kStopShort)));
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
    controls_.lights = lightsOn;
    controls_.indicators = engine::Indicators::Off;
    if (IsCarDestroyed) {
        controls_.indicators = engine::Indicators::All;  // a wreck shows its hazard lights
    } else if (atJunction_) {
        switch (yield::TurnOf(junction_.entry, junction_.exit, junction_.heading)) {
            case JunctionTurn::Right:
                controls_.indicators = engine::Indicators::Right;
                break;
            case JunctionTurn::Left:
                controls_.indicators = engine::Indicators::Left;
                break;
            case JunctionTurn::Straight:
                break;
        }
    }
    driver_->Drive(controls_, engine::DriverKind::AI);
}

void TrafficCar::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject && roadMask.Contains(collision.gameObject->layer())) return;
    const float impulse = collision.impulse.magnitude();
    if (impulse > IMPULSE_TO_HORN && collision.gameObject)
        if (auto* other = collision.gameObject->GetComponentInParent<TrafficCar>();
            other && other != this) {
            ++bumps;
            // Both cars hear the bump: the pair is counted once, by the older car.
            if (serial < other->serial) {
                ++crashes().total;
                if (atJunction_ || other->atJunction_) ++crashes().atJunctions;
            }
        }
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
        .Field("bumps", &TrafficCar::bumps)
        .Field("lightsOn", &TrafficCar::lightsOn)
        .Field("yielding", &TrafficCar::yielding)
        .Field("waited", &TrafficCar::waited)
        .Field("CurrentRoadPoint", &TrafficCar::CurrentRoadPoint);
}

}  // namespace game
