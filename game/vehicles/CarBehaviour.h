#pragma once
// A car's openable parts (doors, trunk, hood, ...): each CarPart mirrors the state of its
// interactive object once an interaction has finished; CarBehaviour relays every part's change
// and carves a (nearly) still car out of the pedestrians' walkable area.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {
class NavMeshObstacle;
}

namespace game {

enum class CarPartType : int {
    DOOR_FL = 0,
    DOOR_FR = 1,
    DOOR_RL = 2,
    DOOR_RR = 3,
    TRUNK = 4,
    HOOD = 5,
    GAS_TANK = 6,
    HOPPER = 7,
    WINDOW_FL = 8,
    WINDOW_FR = 9,
    WINDOW_RL = 10,
    WINDOW_RR = 11,
};
inline bool IsDoor(CarPartType type) {
    return static_cast<int>(type) < 4;
}

class CarPart : public engine::Component {
public:
    std::string TypeName() const override { return "CarPart"; }

    CarPartType type = CarPartType::DOOR_FL;
    engine::Event<CarPart*, bool> onOpenStateChanged;

    bool IsOpened() const { return isOpened_; }
    // Swinging between its poses (an interaction has started and not finished).
    bool IsMoving() const { return moving_; }
    // Opens a closed part or closes an open one, as its button would; ignored while it swings
    // (false then, or when the part has no swinging object).
    bool Toggle();

    // The part's interactive object reports here. Only the end of an interaction counts:
    // a part is open or closed once its animation has finished.
    void OnInteractionStateChanged(bool interacting, bool opened);

    // Listens to the swinging part (door, hood, trunk) on the same object, when there is one.
    void Awake() override;
    void OnDestroy() override;

private:
    bool isOpened_ = false;
    bool moving_ = false;
    engine::ListenerId partListener_ = 0;
};

class CarBehaviour : public engine::Component {
public:
    std::string TypeName() const override { return "CarBehaviour"; }

    static constexpr float kObstacleSpeedKmh = 10.0f;

    std::vector<engine::Ref<CarPart>> parts;  // every part under the car, inactive ones included
    engine::Ref<engine::VehicleController> controller;
    engine::Event<CarPart*, bool> onCarPartStateChanged;

    CarPart* Get(CarPartType type) const;
    bool IsCarPartOpened(CarPartType type) const;
    bool AnyDoorOpened() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    std::vector<engine::Ref<engine::NavMeshObstacle>> obstacles_;
};

// Accessor on a door object: its part.
class CarDoorHolder : public engine::Component {
public:
    std::string TypeName() const override { return "CarDoorHolder"; }
    CarPart* door() const { return GetComponent<CarPart>(); }
    CarPartType type() const {
        CarPart* p = door();
        return p ? p->type : CarPartType::DOOR_FL;
    }
};

}  // namespace game
