#pragma once
// What a selection in a service costs and which levels may be chosen: the price of the option a
// tuning setter picked (looked up with the same clamp the tuning controller applies, so the
// price shown is the price of the option shown), the repair price of a damaged car, and the
// stored level unlocks of engine, suspension and brakes.
#include <string>

#include "game/service/TuningConfig.h"

namespace game {

// The tuning setters that carry a price, in the order services override them.
enum class ServiceSlot {
    Engine,
    Suspension,
    Brakes,
    ChasisColor,
    GlassTint,
    Wheel,
    WheelColor,
    Clirrens,
    Number,
    Doors
};

// The level lists bought in order.
enum class LevelKind { Engine, Suspension, Brakes };

struct ServiceOptions {
    static constexpr float MAX_DAMAGE_VALUE = 3;

    // The option a setter with `index` would apply; null when the list is empty. Single-config
    // slots (clearance, glass tint, number) ignore the index.
    static const BaseConfig* OptionFor(const TuningConfig& config, ServiceSlot slot, int index);
    // trunc(lerp(0, maxRepairCost, clamp01(damage / MAX_DAMAGE_VALUE))).
    static int RepairCost(float damage, int maxRepairCost);

    // HashedPrefsTag of "{carId}_engine_tear" (and suspension, brakes).
    static std::string LevelKey(const std::string& carId, LevelKind kind);
    // Levels 0 to this value may be chosen (1 when never stored).
    static int UnlockedLevel(const std::string& carId, LevelKind kind);
    static void SetUnlockedLevel(const std::string& carId, LevelKind kind, int level);
};

}  // namespace game
