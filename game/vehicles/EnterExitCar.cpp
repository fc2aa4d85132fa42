/*
 * Moves a car between free and occupied. Enter() and Exit() are the guarded ways in: they check
 * `opened` and leave the work to GetIn() and GetOut(), which swap the walking player for the
 * driving camera, dashboard and player control. FixedUpdate() holds control off while nobody is
 * inside and, after an entry, keeps trying to shut the driver's door until that is settled.
 * isPlayerIn is the state the physics step goes by, `opened` the one that admits a new call.
 */
#include "game/vehicles/EnterExitCar.h"

#include <vector>

#include "engine/character/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/vehicles/CarBehaviour.h"

namespace game {

void EnterExitCar::Awake() {
    carController.Reset(GetComponent<engine::VehicleController>());
    if (!carCamera)
        if (auto* cam = engine::FindFirstObjectOfType<engine::CarCamera>(true))
            carCamera.Reset(cam->gameObject());
    if (!dashboard) dashboard.Reset(engine::FindFirstObjectOfType<engine::VehicleDashboard>(true));
    // A car without an authored exit point gets one as its child, so the point moves and turns
    // with the car.
    if (!getOutPosition) {
        engine::GameObject* point = engine::GameObject::Create("Get Out Position", transform());
        point->transform()->SetLocalPosition(kDefaultGetOut);
        point->transform()->SetLocalRotation(engine::Quaternion::identity());
        getOutPosition.Reset(point->transform());
    }
}

void EnterExitCar::OnEnable() {
    // Before the first physics step too: a parked car must not look player-driven to the fuel
    // logic, which would start its engine on the first frame.
    if (!isPlayerIn && carController) carController->canControl = false;
}

bool EnterExitCar::CanExit() const {
    // With no controller or chassis there is nothing to measure, so the player is not held inside.
    if (!carController || !carController->chassis()) return true;
    engine::WheelHit hit;
    for (int i = 0; i < engine::kWheelCount; ++i)
        if (carController->GetGroundHit(static_cast<engine::WheelRole>(i), hit)) return true;
    // From a little above the centre of mass, so a body sunk into the ground still finds it.
    const engine::Vector3 from =
        carController->chassis()->position() + engine::Vector3::up() * 0.5f;
    // The ray is 2.7 long and starts 0.5 above the chassis position, so it finds ground down to
    // 2.2 below it.
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(from, engine::Vector3::down(), kMidAirClearance + 1.5f)) {
        if (!h.collider) continue;
        // The ray starts within the car, whose own colliders would otherwise count as ground.
        if (h.collider->transform()->root() == transform()->root()) continue;  // the car itself
        if (h.collider->isTrigger) continue;
        return true;
    }
    return false;
}

void EnterExitCar::FixedUpdate() {
    // A parked car ignores driving input.
    if (!isPlayerIn && carController) carController->canControl = false;
    if (shutDoorPending_) ShutDoorBehind();
}

// Called each physics step while the request is pending. It ends when the player has left, when
// there is no such door, or when the door has stopped moving.
void EnterExitCar::ShutDoorBehind() {
    if (!isPlayerIn) {
        shutDoorPending_ = false;
        return;
    }
    // The parts may sit above this object or elsewhere in the car, so the parents are searched
    // first and then everything under the root.
    auto* parts = GetComponentInParent<CarBehaviour>(true);
    if (!parts)
        if (auto* root = transform()->root())
            parts = root->GetComponentInChildren<CarBehaviour>(true);
    CarPart* door = parts ? parts->Get(CarPartType::DOOR_FL) : nullptr;
    if (!door) {
        shutDoorPending_ = false;
        return;
    }
    if (door->IsMoving()) return;  // still swinging open: shut it once it stops
    // Only an open door is toggled; one already shut is left alone.
    if (door->IsOpened()) door->Toggle();
    shutDoorPending_ = false;
}

// GetIn() uses the player without a null check and relies on the one here.
void EnterExitCar::Enter(engine::GameObject* walkingPlayer) {
    if (!opened || !walkingPlayer) return;
    player.Reset(walkingPlayer);
    GetIn();
    opened = false;
}

void EnterExitCar::Exit() {
    if (opened || !CanExit()) return;
    GetOut();
    opened = true;
}

void EnterExitCar::GetIn() {
    player->SetActive(false);
    // Must be set before control is switched on: FixedUpdate() clears canControl as long as this
    // is false.
    isPlayerIn = true;
    shutDoorPending_ = true;
    if (!carCamera) return;
    if (auto* cam = carCamera->GetComponent<engine::CarCamera>()) {
        cam->SetTarget(carController.Get());
        // The target is set before the snap, and both come before the camera object is switched on
        // below.
        cam->Snap();
    }
    player->transform()->SetLocalPosition(engine::Vector3::zero());
    player->transform()->SetLocalRotation(engine::Quaternion::identity());
    carCamera->SetActive(true);
    if (!carController) return;
    carController->canControl = true;
    if (dashboard) {
        dashboard->Show();
        dashboard->Bind(carController.Get());
    }
    if (!carController->engineRunning()) carController->StartEngine();
}

// Order matters: the player is placed while still inactive, then activated with his colliders off,
// and only then do they come back.
void EnterExitCar::GetOut() {
    isPlayerIn = false;
    if (player) {
        engine::Transform* out = getOutPosition ? getOutPosition.Get() : transform();
        // Upright, facing the car's heading, even when the car lies on its side.
        const float yaw = out->rotation().eulerAngles().y;
        player->transform()->SetPositionAndRotation(out->position(),
                                                    engine::Quaternion::Euler(0, yaw, 0));
        if (auto* motor = player->GetComponent<engine::CharacterMotor>())
            motor->Teleport(out->position(), yaw);
    }
    if (carCamera) carCamera->SetActive(false);
    if (player) {
        // Colliders come back only once the player stands at his new place.
        std::vector<engine::Ref<engine::Collider>> switched;
        // Only colliders that were on are switched off and remembered, so one that was already off
        // stays off afterwards.
        for (auto* c : player->GetComponentsInChildren<engine::Collider>(true))
            if (c->enabled()) {
                c->SetEnabled(false);
                switched.emplace_back(c);
            }
        player->SetActive(true);
        for (auto& c : switched)
            if (c) c->SetEnabled(true);
    }
    if (carController) {
        carController->canControl = false;
        // With keepEnginesRunning set the car is left idling, and the next GetIn() finds the
        // engine running and does not start it.
        if (!engine::VehicleSettings::Get().keepEnginesRunning) carController->StopEngine();
    }
    if (dashboard) dashboard->Hide();
}

}  // namespace game
