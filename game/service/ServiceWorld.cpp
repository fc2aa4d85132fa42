/*
 * Defines the hook storage and the small helpers that go through it. A helper first asks a hook or
 * searches the car's children, then acts only on what it found, so an unset hook or a car without
 * the component gives null, false or no action. Damage queries and repairs work only in builds
 * with the engine vehicle; other builds report no damage and repair nothing.
 */
#include "game/service/ServiceWorld.h"

#include <string>

#include "engine/runtime/GameObject.h"
#include "game/service/TuningController.h"
#ifdef CD_HAVE_ENGINE_VEHICLE
#include "engine/vehicle/VehicleController.h"
#endif

namespace game {

std::function<engine::GameObject*()> ServiceWorld::currentCar;
std::function<engine::GameObject*()> ServiceWorld::walkingPlayer;
std::function<void(bool)> ServiceWorld::serviceLighting;
std::function<FuelTank(engine::GameObject&)> ServiceWorld::fuelOf;
std::function<bool(std::function<void()>)> ServiceWorld::showRewardedAd;
std::function<void(const std::string&, const std::string&, const std::string&)>
    ServiceWorld::analytics;

#ifdef CD_HAVE_ENGINE_VEHICLE
namespace {
engine::VehicleDamage* DamageOf(engine::GameObject& car) {
    if (auto* vc = car.GetComponentInChildren<engine::VehicleController>(true))
        return &vc->damage();
    return nullptr;
}
}  // namespace

bool ServiceWorld::NeedsRepair(engine::GameObject& car, float& damage) {
    engine::VehicleDamage* d = DamageOf(car);
    // On every false return damage is left untouched, so callers may read it only after true.
    if (!d || !d->useDamage || d->repaired()) return false;
    damage = d->damage();
    return true;
}

void ServiceWorld::Repair(engine::GameObject& car) {
    if (engine::VehicleDamage* d = DamageOf(car)) {
        // The request flag is raised before DamageRoutine runs, so that call already sees it.
        d->repairNow = true;
        d->DamageRoutine();
    }
}
#else
bool ServiceWorld::NeedsRepair(engine::GameObject&, float&) {
    return false;
}
void ServiceWorld::Repair(engine::GameObject&) {}
#endif

TuningController* ServiceWorld::CurrentTuning() {
    engine::GameObject* car = currentCar ? currentCar() : nullptr;
    return car ? car->GetComponentInChildren<TuningController>(true) : nullptr;
}

void ServiceWorld::Send(const std::string& event, const std::string& key,
                        const std::string& value) {
    if (analytics) analytics(event, key, value);
}

}  // namespace game
