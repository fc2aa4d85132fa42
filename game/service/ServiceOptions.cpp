/*
 * Answers three questions for the service code: which option an index stands for, what a repair
 * costs, and how far a car's levels are unlocked. The functions keep no state of their own;
 * unlocks live in PlayerPrefs under a key made from car id and level kind.
 */
#include "game/service/ServiceOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/HashedPrefsTag.h"

namespace game {
namespace {

template <typename T>
const BaseConfig* Clamped(const std::vector<T>& list, int index) {
    // An empty list has no last index to clamp to, so it must be ruled out first. With 3 options,
    // index 5 gives option 2 and index -1 gives option 0.
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

// The result points into config, so it stays valid only while config lives and its lists are not
// changed.
const BaseConfig* ServiceOptions::OptionFor(const TuningConfig& config, ServiceSlot slot,
                                            int index) {
    switch (slot) {
        case ServiceSlot::Engine:
            return Clamped(config.engineConfigs, index);
        case ServiceSlot::Suspension:
            return Clamped(config.suspensionConfigs, index);
        case ServiceSlot::Brakes:
            return Clamped(config.brakesConfigs, index);
        case ServiceSlot::ChasisColor:
            return Clamped(config.chasisColors, index);
        case ServiceSlot::Wheel:
            return Clamped(config.wheelConfigs, index);
        case ServiceSlot::WheelColor:
            return Clamped(config.wheelColors, index);
        case ServiceSlot::Doors:
            return Clamped(config.doorConfigs, index);
        case ServiceSlot::GlassTint:
            return &config.glassTintConfig;
        case ServiceSlot::Clirrens:
            return &config.clirrensConfig;
        case ServiceSlot::Number:
            return &config.numberConfig;
    }
    return nullptr;
}

int ServiceOptions::RepairCost(float damage, int maxRepairCost) {
    // Damage that is NaN or infinite is charged in full. Damage 1.0 with a maximum of 100 gives
    // 33, as the fraction is cut off.
    float t = std::isfinite(damage) ? std::clamp(damage / MAX_DAMAGE_VALUE, 0.0f, 1.0f) : 1.0f;
    return static_cast<int>(std::trunc(static_cast<float>(maxRepairCost) * t));
}

std::string ServiceOptions::LevelKey(const std::string& carId, LevelKind kind) {
    // The suffix is part of the stored key: changing its text makes levels already saved under it
    // unreachable.
    const char* suffix = kind == LevelKind::Engine       ? "_engine_tear"
                         : kind == LevelKind::Suspension ? "_suspension_tear"
                                                         : "_brakes_tear";
    return HashedPrefsTag(carId + suffix);
}

int ServiceOptions::UnlockedLevel(const std::string& carId, LevelKind kind) {
    return engine::PlayerPrefs::GetInt(LevelKey(carId, kind), 1);
}

// Writes the level as given, even a lower one; the caller has to compare with the stored value
// first.
void ServiceOptions::SetUnlockedLevel(const std::string& carId, LevelKind kind, int level) {
    engine::PlayerPrefs::SetInt(LevelKey(carId, kind), level);
}

}  // namespace game
