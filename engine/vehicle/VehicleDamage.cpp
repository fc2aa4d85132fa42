/*
 * Adds up collision damage from sudden speed changes, tells listeners, and turns the total into a
 * loss of engine power until a requested repair clears it.
 */
#include "engine/vehicle/VehicleDamage.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Math.h"

namespace engine {

float VehicleDamage::ApplyImpact(float impactSpeed, float threshold, float perMetrePerSecond) {
    if (!useDamage || !std::isfinite(impactSpeed) || impactSpeed <= threshold) return 0.0f;
    float before = damage_;
    // With threshold 5 and rate 0.5, an impact of 8 adds 1.5; from 9.5 the cap leaves only 0.5.
    damage_ = std::min(kMaxDamage,
                       damage_ + (impactSpeed - threshold) * std::max(0.0f, perMetrePerSecond));
    float added = damage_ - before;
    if (added > 0.0f) onDamaged.Invoke(damage_);
    return added;
}

void VehicleDamage::DamageRoutine() {
    if (!repairNow) return;
    repairNow = false;
    damage_ = 0.0f;
    onRepaired.Invoke();
}

float VehicleDamage::powerFactor() const {
    if (!useDamage) return 1.0f;
    return Mathf::Lerp(1.0f, 0.6f, damage_ / kMaxDamage);
}

}  // namespace engine
