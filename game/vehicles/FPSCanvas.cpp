/*
 * Links the on-screen controls to the walking player: drags and moves go on to the input
 * controller, and the enter button shows only near a free car whose DOOR_FL is open. Pressing it
 * does not seat the player here; it announces the entry with that car through GlobalEvents.
 */
#include "game/vehicles/FPSCanvas.h"

#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/EnterExitCar.h"

namespace game {

void FPSCanvas::Awake() {
    if (!fpsInput) fpsInput.Reset(engine::FindFirstObjectOfType<FPSInputController>(true));
    if (!player && fpsInput) player.Reset(fpsInput->GetComponent<PlayerBehaviour>());
}

bool FPSCanvas::ShouldShowEnterButton() const {
    if (!player) return false;
    EnterExitCar* car = player->CarNear();
    CarBehaviour* parts = player->CarBehaviourNear();
    return car && parts && !car->isPlayerIn && parts->IsCarPartOpened(CarPartType::DOOR_FL);
}

void FPSCanvas::LateUpdate() {
    if (!carEnterButton) return;
    const bool show = ShouldShowEnterButton();
    // SetActive() is called only on a change, not every frame.
    if (carEnterButton->gameObject()->activeSelf() != show)
        carEnterButton->gameObject()->SetActive(show);
}

void FPSCanvas::OnDrag(engine::Vector2 delta) {
    if (fpsInput) fpsInput->OnDrag(delta);
}

void FPSCanvas::OnMove(engine::Vector3 direction) {
    if (fpsInput) fpsInput->OnMove(direction);
}

void FPSCanvas::OnEnterCarButtonPressed() {
    EnterExitCar* car = player ? player->CarNear() : nullptr;
    // Looked up and checked again, because the button's visibility dates from the last
    // LateUpdate().
    if (car && !car->isPlayerIn) GlobalEvents::OnPlayerInCarStateChanged(true, car);
}

}  // namespace game
