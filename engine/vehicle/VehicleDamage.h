#pragma once
// Collision damage of a car: hard impacts raise a damage value; repairing clears it.
#include "engine/runtime/Events.h"

namespace engine {

class VehicleDamage {
public:
    static constexpr float kMaxDamage = 10.0f;

    bool useDamage = true;  // the settings' damage option; off: impacts leave no mark

    float damage() const { return damage_; }
    bool repaired() const { return damage_ <= 0.0f; }
    // Asked for by a repair service; done by the next DamageRoutine run.
    bool repairNow = false;

    // An impact of the given sudden speed change (m/s). Returns the damage added.
    float ApplyImpact(float impactSpeed, float threshold, float perMetrePerSecond);
    // Carries out a requested repair.
    void DamageRoutine();
    // Engine power left after damage: full when sound, down to 60 % when wrecked.
    float powerFactor() const;

    Event<float> onDamaged;  // new damage value
    Event<> onRepaired;

private:
    float damage_ = 0.0f;
};

}  // namespace engine
