#include "game/vehicles/PlayerInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/ui/Selectable.h"
#include "game/core/GlobalEvents.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/GameController.h"

namespace game {

PlayerInput* PlayerInput::Ensure(engine::GameObject* host) {
    if (auto* existing = engine::FindFirstObjectOfType<PlayerInput>(true)) return existing;
    return host ? host->AddComponent<PlayerInput>() : nullptr;
}

namespace {
// The scripted axis when it is held, else the device axis the front end feeds.
float Axis(const char* scripted, const char* device) {
    float v = engine::Input::GetAxis(scripted);
    return v != 0 ? v : engine::Input::GetAxis(device);
}

// Mouse (and right stick) look as a screen drag in pixels, the unit touch drags come in, so the
// view turns as far for a mouse move as for the same drag on the screen. The "Mouse X/Y" axes
// read a tenth of the pixels moved. Without the right button held the pointer is free for the
// screens, and its moves turn nothing (the pad's right stick, fed into the same axes, still does).
engine::Vector2 MouseDragPixels() {
    using engine::Input;
    engine::Vector2 axes{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
    engine::Vector2 pointer = Input::State().mouseDelta() * 0.1f;
    if (!Input::GetMouseButton(1) && axes.x == pointer.x && axes.y == pointer.y) return {};
    return axes * 10.0f;
}

// Presses the shown interaction button nearest to `from`.
void PressNearestShownThumb(engine::Vector3 from) {
    engine::Button* best = nullptr;
    float bestDistance = 0;
    for (auto* thumb : engine::FindObjectsOfType<InteractiveThumb>()) {
        if (!thumb->thumbObject || !thumb->thumbObject->activeInHierarchy()) continue;
        auto* button = thumb->thumbObject->GetComponentInChildren<engine::Button>();
        if (!button) continue;
        engine::Transform* anchor = thumb->selfTransform ? thumb->selfTransform.Get() : thumb->transform();
        float d = (anchor->position() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = button;
            bestDistance = d;
        }
    }
    if (best) best->Press();
}
}  // namespace

void PlayerInput::Update() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    using engine::Input;
    if (gc->IsPlayerInCar && gc->CurrentCar.controller) {
        engine::VehicleController* car = gc->CurrentCar.controller.Get();
        float vertical = Input::GetAxis("Vertical");
        float throttle = Axis("throttle", "Throttle");
        float brake = Axis("brake", "Brake");
        if (throttle == 0 && brake == 0) {
            throttle = vertical > 0 ? vertical : 0;
            brake = vertical < 0 ? -vertical : 0;
        }
        float steer = Axis("steer", "Horizontal");
        float handbrake = Input::GetAxis("handbrake");
        if (handbrake == 0 && Input::GetKey("Space")) handbrake = 1;
        bool any = throttle != 0 || brake != 0 || steer != 0 || handbrake != 0;
        if (any || driving_) car->SetInputs(throttle, brake, steer, handbrake);
        driving_ = any;
        // Keys for the in-car controls.
        if (Input::GetKeyDown("E")) GlobalEvents::OnPlayerInCarStateChanged(false, gc->CurrentCar.enterExit.Get());
        if (Input::GetKeyDown("H")) gc->OnHornEnabled(true);
        if (Input::GetKeyUp("H")) gc->OnHornEnabled(false);
        if (Input::GetKeyDown("L")) gc->OnLightsEnabled(!car->signals().lowBeamHeadlightsOn);
        if (Input::GetKeyDown("Q"))
            gc->OnLeftBlinkerEnabled(car->indicators() != engine::Indicators::Left);
        if (Input::GetKeyDown("R"))
            gc->OnRightBlinkerEnabled(car->indicators() != engine::Indicators::Right);
        if (Input::GetKeyDown("Z")) gc->OnEmergencyEnabled(car->indicators() != engine::Indicators::All);
        if (Input::GetKeyDown("C") && gc->carCamera) gc->carCamera->NextMode();
        engine::Vector2 mouse = MouseDragPixels();
        if ((mouse.x != 0 || mouse.y != 0) && gc->carCamera) gc->carCamera->OnDrag(mouse);
        return;
    }
    driving_ = false;
    FPSInputController* fps = gc->fpsInput.Get();
    if (!fps || !fps->isActiveAndEnabled()) return;
    engine::Vector3 move{Axis("move-x", "Horizontal"), 0, Axis("move-y", "Vertical")};
    if (!(move == lastMove_)) {
        fps->OnMove(move);
        lastMove_ = move;
    }
    engine::Vector2 stick{Input::GetAxis("look-x"), Input::GetAxis("look-y")};
    if (stick.x != 0 || stick.y != 0) fps->OnDrag(stick * (lookSpeed * engine::Time::deltaTime()));
    engine::Vector2 mouse = MouseDragPixels();
    if (mouse.x != 0 || mouse.y != 0) fps->OnDrag(mouse);
    if (Input::GetKeyDown("E") && gc->fpsCanvas && gc->fpsCanvas->carEnterButton &&
        gc->fpsCanvas->carEnterButton->gameObject()->activeInHierarchy())
        gc->fpsCanvas->carEnterButton->Press();
    if (Input::GetKeyDown("F")) PressNearestShownThumb(fps->transform()->position());
}

CD_REGISTER_COMPONENT(PlayerInput) { type.Field("lookSpeed", &PlayerInput::lookSpeed); }

}  // namespace game
