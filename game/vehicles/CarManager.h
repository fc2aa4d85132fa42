#pragma once
// Spawns the player's car from the catalogue when a city scene is created and keeps the
// current-car record (CarManager::Car) for the game controller. Also the delivery clock of
// bought cars (no screen uses it yet).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicles/CarState.h"

namespace game {

class EnterExitCar;
class CarBehaviour;
class Horn;
class Siren;

class CarManager : public engine::Component {
public:
    std::string TypeName() const override { return "CarManager"; }

    // The current-car record, built from a car's root object.
    struct Car {
        Car() = default;
        explicit Car(engine::GameObject* root);
        engine::Ref<engine::GameObject> gameObject;
        engine::Ref<engine::VehicleController> controller;
        engine::Ref<EnterExitCar> enterExit;  // on the object or a child
        engine::Ref<CarBehaviour> behaviour;
        engine::Ref<Horn> horn;  // the car's own horn, on the object or a child; may be absent
        // The police siren (on the object or a child, inactive ones included; may be absent)
        // and its object, which the police blinker pickup switches on and off.
        engine::Ref<Siren> sirenComponent;
        engine::Ref<engine::GameObject> siren;
        bool valid() const { return static_cast<bool>(gameObject); }
    };

    engine::Ref<engine::Transform> carSpawn;

    // The car spawned for this scene (empty when the catalogue offered none).
    const Car& car() const { return car_; }

    static CarManager* Instance() { return instance_.Get(); }

    // Places the car at `place`'s world pose, not networked, no parent, then lets the tuning
    // hook initialise it. Null when the template cannot be instantiated.
    static engine::GameObject* SpawnCar(const CarState& car, const engine::Transform* place);
    // Set by the tuning controller's side: initialise the spawned car and load its saved tuning.
    static std::function<void(engine::GameObject& spawned, const CarState& car)> onCarSpawned;

    // Delivery clock.
    static int64_t GetBoughtDate(const CarState& car);  // -1 when never bought
    static bool IsCarDelivered(const CarState& car);
    static int64_t SpeedUpDelivery(const CarState& car, float speedUpMinutes);

    void Awake() override;
    void OnDestroy() override;

private:
    Car car_;
    static engine::Ref<CarManager> instance_;
};

}  // namespace game
