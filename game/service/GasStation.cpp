#include "game/service/GasStation.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/service/CurrentCarArea.h"
#ifdef CD_HAVE_ENGINE_PHYSICS
#include "engine/physics/Collider.h"
#endif

namespace game {

void GasStation::OnCarInPlace(bool inPlace) {
    if (inPlace == carInPlace_) return;
    carInPlace_ = inPlace;
    tank_ = {};
    if (inPlace) {
        engine::GameObject* car = ServiceWorld::currentCar ? ServiceWorld::currentCar() : nullptr;
        if (car && ServiceWorld::fuelOf) tank_ = ServiceWorld::fuelOf(*car);
        routine_ = StartRoutine(Refuel());
    } else if (routine_) {
        StopRoutine(routine_);
        routine_ = 0;
    }
    onRefuellingStateChanged.Invoke(carInPlace_);
}

engine::Routine GasStation::Refuel() {
    co_await engine::NextFrame();
    while (tank_ && tank_.level() < 1) {
        const float reached = tank_.level() + refuelSpeed * REFUEL_UPDATE_TIME;
        tank_.refuel(refuelSpeed * REFUEL_UPDATE_TIME);
        co_await engine::Wait(REFUEL_UPDATE_TIME);
        // A running engine burns a little and its tank keeps the level at 1 at most, so it
        // never reads full again after the step that filled it: that step ends the filling.
        if (reached >= 1) break;
    }
    if (tank_ && tank_.level() >= 0.98f) GlobalEvents::OnRefuelCarInGasStation();
    routine_ = 0;
}

bool GasStation::IsCurrentCar(engine::Collider& other) const {
    return CurrentCarArea::IsCurrentCar(other);
}

void GasStation::OnTriggerEnter(engine::Collider& other) {
#ifdef CD_HAVE_ENGINE_PHYSICS
    if (!IsCurrentCar(other)) return;
    for (auto& c : inside_)
        if (c.Get() == &other) return;
    inside_.emplace_back(&other);
    OnCarInPlace(true);
#endif
}

void GasStation::OnTriggerExit(engine::Collider& other) {
    Forget(&other);
}

void GasStation::Forget(engine::Collider* collider) {
    std::erase_if(inside_, [collider](const engine::Ref<engine::Collider>& c) {
        return !c || c.Get() == collider;
    });
    if (inside_.empty() && carInPlace_) OnCarInPlace(false);
}

void GasStation::Update() {
    // A destroyed collider sends no exit: forget it here, so a removed car stops the filling.
    if (!inside_.empty()) Forget(nullptr);
}

void GasStation::OnDisable() {
    inside_.clear();
    routine_ = 0;
    if (carInPlace_) {
        carInPlace_ = false;
        tank_ = {};
        onRefuellingStateChanged.Invoke(false);
    }
}

}  // namespace game
