#include "game/vehicles/CarManager.h"

#include "game/service/TuningController.h"

#include "engine/runtime/Log.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GameState.h"
#include "game/core/GameTimer.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/Gasoline.h"
#include "game/vehicles/Horn.h"
#include "game/vehicles/Siren.h"

namespace game {

engine::Ref<CarManager> CarManager::instance_;
std::function<void(engine::GameObject&, const CarState&)> CarManager::onCarSpawned;

CarManager::Car::Car(engine::GameObject* root) {
    if (!root) return;
    gameObject.Reset(root);
    controller.Reset(root->GetComponent<engine::VehicleController>());
    enterExit.Reset(root->GetComponentInChildren<EnterExitCar>(true));
    behaviour.Reset(root->GetComponent<CarBehaviour>());
    sirenComponent.Reset(root->GetComponentInChildren<Siren>(true));
    if (sirenComponent)
        siren.Reset(sirenComponent->gameObject());
    else if (engine::Transform* s = root->transform()->Find("Siren"))
        siren.Reset(s->gameObject());
    // The siren's own sound is a Horn too; the car's horn is the first one outside the siren.
    for (Horn* h : root->GetComponentsInChildren<Horn>())
        if (!h->GetComponentInParent<Siren>(true)) {
            horn.Reset(h);
            break;
        }
}

engine::GameObject* CarManager::SpawnCar(const CarState& car, const engine::Transform* place) {
    engine::Vector3 position = place ? place->position() : engine::Vector3::zero();
    engine::Quaternion rotation = place ? place->rotation() : engine::Quaternion::identity();
    engine::GameObject* go = car.InstantiateGameModel(position, rotation, nullptr, false);
    if (!go) return nullptr;
    // Every spawned catalogue car wears its saved tuning.
    TuningController::PrepareSpawnedCar(*go);
    if (onCarSpawned) onCarSpawned(*go, car);
    return go;
}

void CarManager::Awake() {
    instance_.Reset(this);
    const CarSettings& settings = CarSettings::Instance();
    if (settings.cars.empty()) {
        // The scene cannot be played without a car; say so once instead of failing later.
        engine::Log::Error("CarManager: the car catalogue (" +
                           std::string(CarSettings::kAssetFile) +
                           ") has no cars; the player's car cannot be spawned");
        return;
    }
    // A car without an id has no saved values of its own and is never stored as the player's.
    const CarState* first = nullptr;
    for (const CarState& c : settings.cars)
        if (!c.id.empty()) {
            first = &c;
            break;
        }
    if (!first) {
        engine::Log::Error(
            "CarManager: no car of the catalogue has an id; the player's car "
            "cannot be spawned");
        return;
    }
    if (GameState::DefaultCar().empty()) GameState::SetDefaultCar(first->id);
    const CarState* entry = settings.FindCarById(GameState::DefaultCar());
    if (!entry) {
        // A stored car that left the catalogue: drive the first one instead of failing.
        engine::Log::Warning("CarManager: stored car '" + GameState::DefaultCar() +
                             "' is not in the catalogue; using '" + first->id + "'");
        entry = first;
        GameState::SetDefaultCar(entry->id);
    }
    if (!carSpawn)
        engine::Log::Warning("CarManager: no car spawn point set; spawning at the origin");
    car_ = Car(SpawnCar(*entry, carSpawn.Get()));
    // The player's own car, alone of all copies of its model, keeps fuel and distance saved.
    if (engine::GameObject* spawned = car_.gameObject.Get()) {
        if (auto* tank = spawned->GetComponentInChildren<Gasoline>(true)) tank->AttachToSave();
        if (auto* odometer = spawned->GetComponentInChildren<Odometer>(true))
            odometer->AttachToSave();
    }
}

void CarManager::OnDestroy() {
    if (instance_ == this) instance_.Reset();
}

int64_t CarManager::GetBoughtDate(const CarState& car) {
    return ExtendedPrefs::GetLong(car.BoughtPrefsTag(), -1);
}

bool CarManager::IsCarDelivered(const CarState& car) {
    if (car.lockType == LockType::NONE) return true;
    const int64_t bought = GetBoughtDate(car);
    if (bought <= 0) return false;
    return bought + static_cast<int64_t>(static_cast<double>(car.deliverMinutes) *
                                         GameTimer::TicksPerMinute) <
           GameTimer::Now();
}

int64_t CarManager::SpeedUpDelivery(const CarState& car, float speedUpMinutes) {
    const int64_t moved =
        GetBoughtDate(car) -
        static_cast<int64_t>(static_cast<double>(speedUpMinutes) * GameTimer::TicksPerMinute);
    ExtendedPrefs::SetLong(car.BoughtPrefsTag(), moved);
    return moved;
}

}  // namespace game
