#include "game/vehicles/PlayerInput.h"

#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"
#include "game/vehicles/GameController.h"

namespace game {

PlayerInput* PlayerInput::Ensure(engine::GameObject* host) {
    if (auto* existing = engine::FindFirstObjectOfType<PlayerInput>(true)) return existing;
    return host ? host->AddComponent<PlayerInput>() : nullptr;
}

void PlayerInput::Update() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    using engine::Input;
    if (gc->IsPlayerInCar && gc->CurrentCar.controller) {
        float throttle = Input::GetAxis("throttle"), brake = Input::GetAxis("brake");
        float steer = Input::GetAxis("steer"), handbrake = Input::GetAxis("handbrake");
        bool any = throttle != 0 || brake != 0 || steer != 0 || handbrake != 0;
        if (any || driving_) gc->CurrentCar.controller->SetInputs(throttle, brake, steer, handbrake);
        driving_ = any;
        return;
    }
    driving_ = false;
    FPSInputController* fps = gc->fpsInput.Get();
    if (!fps || !fps->isActiveAndEnabled()) return;
    engine::Vector3 move{Input::GetAxis("move-x"), 0, Input::GetAxis("move-y")};
    if (!(move == lastMove_)) {
        fps->OnMove(move);
        lastMove_ = move;
    }
    engine::Vector2 look{Input::GetAxis("look-x"), Input::GetAxis("look-y")};
    if (look.x != 0 || look.y != 0) fps->OnDrag(look * (lookSpeed * engine::Time::deltaTime()));
}

CD_REGISTER_COMPONENT(PlayerInput) { type.Field("lookSpeed", &PlayerInput::lookSpeed); }

}  // namespace game
