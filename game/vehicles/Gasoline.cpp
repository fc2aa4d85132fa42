#include "game/vehicles/Gasoline.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/World.h"
#include "game/core/HashedPrefsTag.h"
#include "game/vehicles/EnterExitCar.h"

namespace game {

std::string Gasoline::PrefsKey() const { return HashedPrefsTag(carId + "_gasoline"); }

void Gasoline::Save() const { engine::PlayerPrefs::SetFloat(PrefsKey(), gasoline); }

void Gasoline::Refuel(float value) {
    gasoline += value;
    Save();
}

void Gasoline::Awake() {
    car.Reset(GetComponent<engine::VehicleController>());
    enterExit.Reset(GetComponent<EnterExitCar>());
    engineRunning = car && car->engineRunning() && car->canControl;
}

void Gasoline::OnEnable() { gasoline = engine::PlayerPrefs::GetFloat(PrefsKey(), defaultValue); }

void Gasoline::OnDisable() { Save(); }

void Gasoline::LateUpdate() {
    // A parked car, or one driven by anything but the player, neither burns nor restarts.
    if (!car || !car->canControl) return;
    if (car->engineRunning()) {
        // Burnt in double: thousands of tiny float steps would drift by a percent of the use.
        if (static_cast<float>(level_) != gasoline) level_ = gasoline;
        level_ = std::clamp(level_ - static_cast<double>(engine::Time::deltaTime()) * useSpeed, 0.0, 1.0);
        gasoline = static_cast<float>(level_);
        onGasolineUpdate.Invoke(gasoline);
    }
    if (gasoline < GASOLINE_TRESHOLD && car->engineRunning()) {
        car->StopEngine();
        engineRunning = false;
    } else if (gasoline >= GASOLINE_TRESHOLD && !car->engineRunning() && !engineRunning) {
        // Only an engine the tank stopped restarts by itself.
        engineRunning = true;
        car->StartEngine();
    }
}

float Odometer::TotalPassedDistance() const {
    return engine::PlayerPrefs::GetFloat(HashedPrefsTag(carId + "_passed_distance"), 0.0f);
}

void Odometer::SetTotalPassedDistance(float km) const {
    engine::PlayerPrefs::SetFloat(HashedPrefsTag(carId + "_passed_distance"), km);
}

void Odometer::Awake() {
    car.Reset(GetComponent<engine::VehicleController>());
    enterExit.Reset(GetComponent<EnterExitCar>());
}

void Odometer::OnEnable() { passedDistance_ = TotalPassedDistance(); }

void Odometer::OnDisable() { SetTotalPassedDistance(passedDistance_); }

void Odometer::Update() {
    if (!car || !enterExit || !enterExit->isPlayerIn) return;
    // Speed is a magnitude: reversing counts as distance too.
    passedDistance_ += std::fabs(car->speed()) * engine::Time::deltaTime() / 3600.0f;
}

}  // namespace game
