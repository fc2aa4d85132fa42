#pragma once
// Takes the walking player into a drivable car and lets him out. A car is free (opened, no
// player, player control off) or occupied (player hidden inside, control on, camera following).
#include <string>

#include "engine/runtime/Component.h"
#include "engine/vehicle/CarCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDashboard.h"

namespace game {

class EnterExitCar : public engine::Component {
public:
    std::string TypeName() const override { return "EnterExitCar"; }

    static constexpr engine::Vector3 kDefaultGetOut{-1.5f, 0.0f, 0.0f};  // to the car's left

    engine::Ref<engine::VehicleController> carController;
    engine::Ref<engine::GameObject> carCamera;  // the scene's driving camera object
    engine::Ref<engine::GameObject> player;     // the walking player while he is inside
    engine::Ref<engine::VehicleDashboard> dashboard;
    engine::Ref<engine::Transform> getOutPosition;
    bool isPlayerIn = false;
    bool opened = true;

    // Clearance under the body beyond which a car with no wheel on the ground is in mid-air.
    static constexpr float kMidAirClearance = 1.2f;

    void Enter(engine::GameObject* walkingPlayer);
    void Exit();
    // Nobody gets out in mid-air: true when a wheel touches the ground or the body rests on
    // something (a car on its side or roof still lets the player out).
    bool CanExit() const;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void GetIn();
    // The driver's door shuts behind him once it has finished swinging open.
    void ShutDoorBehind();
    bool shutDoorPending_ = false;
    void GetOut();
};

}  // namespace game
