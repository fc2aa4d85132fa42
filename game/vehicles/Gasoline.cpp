/*
 * Burns and stores a car's fuel and counts the kilometres the player drives. Each frame the tank
 * first saves if a save is due, then burns, then stops or restarts the engine by the remaining
 * level. Both classes touch the save on their own only after AttachToSave. They remember the last
 * saved value to skip needless writes, and last frame's player state to notice a get-out.
 */
#include "game/vehicles/Gasoline.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/World.h"
#include "game/core/HashedPrefsTag.h"
#include "game/vehicles/EnterExitCar.h"

namespace game {

std::string Gasoline::PrefsKey() const {
    return HashedPrefsTag(carId + "_gasoline");
}

namespace {

// A stored value that is not a finite number (a damaged or hand-edited save) reads as the
// default, with a warning, instead of spreading NaN through the fuel logic.
float StoredFinite(const std::string& key, float fallback, const std::string& what) {
    float v = engine::PlayerPrefs::GetFloat(key, fallback);
    if (std::isfinite(v)) return v;
    engine::Log::Warning("Stored " + what + " is not a finite number; using " +
                         engine::FloatToString(fallback));
    return fallback;
}

bool PlayerIn(const engine::Ref<EnterExitCar>& enterExit) {
    return enterExit && enterExit->isPlayerIn;
}

}  // namespace

void Gasoline::Save() {
    if (!persistent_) return;
    engine::PlayerPrefs::SetFloat(PrefsKey(), gasoline);
    savedLevel_ = gasoline;
    lastSaveTime_ = engine::Time::unscaledTime();
}

void Gasoline::Load() {
    gasoline = StoredFinite(PrefsKey(), defaultValue, "fuel of '" + carId + "'");
    savedLevel_ = gasoline;
    lastSaveTime_ = engine::Time::unscaledTime();
}

void Gasoline::AttachToSave() {
    persistent_ = true;
    // An inactive component skips this; its next OnEnable loads because persistent_ is now set.
    if (isActiveAndEnabled()) Load();
}

void Gasoline::SaveWhenDue() {
    if (!persistent_) return;
    const bool playerIn = PlayerIn(enterExit);
    const bool gotOut = wasPlayerIn_ && !playerIn;
    // Updated before the early return below, so a get-out with an unchanged level is not seen
    // again on a later frame.
    wasPlayerIn_ = playerIn;
    // Exact comparison works because savedLevel_ is a plain copy of gasoline; a constant level
    // causes no writes.
    if (gasoline == savedLevel_) return;
    if (gotOut || engine::Time::unscaledTime() - lastSaveTime_ >= kSaveInterval) Save();
}

void Gasoline::Refuel(float value) {
    gasoline += value;
    Save();
}

void Gasoline::Awake() {
    car.Reset(GetComponent<engine::VehicleController>());
    enterExit.Reset(GetComponent<EnterExitCar>());
    // If this is false, LateUpdate may also start the engine once the car can be controlled and
    // has fuel.
    engineRunning = car && car->engineRunning() && car->canControl;
}

void Gasoline::OnEnable() {
    if (persistent_) Load();
}

void Gasoline::OnDisable() {
    Save();
}

void Gasoline::LateUpdate() {
    SaveWhenDue();
    // A parked car, or one driven by anything but the player, neither burns nor restarts.
    if (!car || !car->canControl) return;
    if (car->engineRunning()) {
        // Burnt in double: thousands of tiny float steps would drift by a percent of the use.
        if (static_cast<float>(level_) != gasoline) level_ = gasoline;
        // The float is a rounded copy of level_, so a mismatch above means something else, such as
        // Refuel, wrote it and level_ takes that value over. At the default useSpeed a full tank
        // reaches the 0.01 threshold after about 9,900 seconds. A refuel from 0.9 to 1.1 is cut to
        // 1 here.
        level_ = std::clamp(level_ - static_cast<double>(engine::Time::deltaTime()) * useSpeed, 0.0,
                            1.0);
        gasoline = static_cast<float>(level_);
        onGasolineUpdate.Invoke(gasoline);
    }
    // At 0.009 the engine stops and the flag clears; a refuel of 0.2 gives 0.209 and the next pass
    // restarts it. An engine switched off elsewhere leaves the flag true and stays off.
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
    float km = StoredFinite(HashedPrefsTag(carId + "_passed_distance"), 0.0f,
                            "distance of '" + carId + "'");
    // A negative stored distance counts as 0.
    return km >= 0 ? km : 0.0f;
}

void Odometer::SetTotalPassedDistance(float km) const {
    engine::PlayerPrefs::SetFloat(HashedPrefsTag(carId + "_passed_distance"), km);
}

void Odometer::Awake() {
    car.Reset(GetComponent<engine::VehicleController>());
    enterExit.Reset(GetComponent<EnterExitCar>());
}

void Odometer::AttachToSave() {
    persistent_ = true;
    if (isActiveAndEnabled()) OnEnable();
}

void Odometer::Save() {
    if (!persistent_) return;
    SetTotalPassedDistance(passedDistance_);
    savedDistance_ = passedDistance_;
    lastSaveTime_ = engine::Time::unscaledTime();
}

void Odometer::OnEnable() {
    if (!persistent_) return;
    passedDistance_ = TotalPassedDistance();
    savedDistance_ = passedDistance_;
    lastSaveTime_ = engine::Time::unscaledTime();
}

void Odometer::OnDisable() {
    Save();
}

void Odometer::Update() {
    const bool playerIn = PlayerIn(enterExit);
    const bool gotOut = wasPlayerIn_ && !playerIn;
    wasPlayerIn_ = playerIn;
    // Speed is in km/h and time in seconds, hence the 3600: 72 km/h for 0.5 s adds 0.01 km.
    if (car && playerIn) {
        // Speed is a magnitude: reversing counts as distance too.
        passedDistance_ += std::fabs(car->speed()) * engine::Time::deltaTime() / 3600.0f;
    }
    // A get-out saves the last stretch at once instead of waiting for the interval.
    if (persistent_ && passedDistance_ != savedDistance_ &&
        (gotOut || engine::Time::unscaledTime() - lastSaveTime_ >= Gasoline::kSaveInterval))
        Save();
}

}  // namespace game
