#include "game/vehicles/PlayerInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDashboard.h"
#include "engine/vehicle/VehicleDriver.h"
#include "game/core/GlobalEvents.h"
#include "game/ui/InteractiveThumb.h"
#include "game/ui/VirtualJoistick.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/InputBindings.h"
#include "game/vehicles/WeaponHolder.h"

namespace game {

PlayerInput* PlayerInput::Ensure(engine::GameObject* host) {
    if (auto* existing = engine::FindFirstObjectOfType<PlayerInput>(true)) return existing;
    return host ? host->AddComponent<PlayerInput>() : nullptr;
}

namespace {
using engine::Input;

// Presses the shown interaction button nearest to `from`.
void PressNearestShownThumb(engine::Vector3 from) {
    engine::Button* best = nullptr;
    float bestDistance = 0;
    for (auto* thumb : engine::FindObjectsOfType<InteractiveThumb>()) {
        if (!thumb->thumbObject || !thumb->thumbObject->activeInHierarchy()) continue;
        auto* button = thumb->thumbObject->GetComponentInChildren<engine::Button>();
        if (!button) continue;
        engine::Transform* anchor =
            thumb->selfTransform ? thumb->selfTransform.Get() : thumb->transform();
        float d = (anchor->position() - from).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = button;
            bestDistance = d;
        }
    }
    if (best) best->Press();
}

// "Mouse X/Y" while the right button holds the mouse for looking, or from a gamepad stick; a
// cursor merely moving to a button (or dragging an on-screen control) turns nothing.
engine::Vector2 LookAxes() {
    engine::Vector2 axes{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
    const engine::Vector2 cursor = Input::State().mouseDelta() * 0.1f;
    const bool stick = axes.x != cursor.x || axes.y != cursor.y;
    return stick || Input::GetMouseButton(1) ? axes : engine::Vector2{};
}

bool ButtonShown(const engine::Button* b) {
    return b && b->gameObject()->activeInHierarchy();
}

// The walking player moves through the scene's joystick when it follows the devices too.
bool JoystickWalks(const FPSInputController& fps) {
    auto* stick = dynamic_cast<VirtualJoistick*>(fps.joistick.Get());
    return stick && stick->isActiveAndEnabled() && stick->useKeyboardInputInEditor;
}
}  // namespace

void PlayerInput::Update() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    if (ActionDown(InputAction::EnterExit)) RequestEnterOrExit();
    if (pendingSeconds_ > 0) {
        pendingSeconds_ -= engine::Time::deltaTime();
        if (TryEnterOrExit()) pendingSeconds_ = 0;
    }
    if (gc->IsPlayerInCar && gc->CurrentCar.controller) {
        Drive(*gc, *gc->CurrentCar.controller);
        return;
    }
    driving_ = false;
    if (FPSInputController* fps = gc->fpsInput.Get(); fps && fps->isActiveAndEnabled())
        Walk(*gc, *fps);
}

void PlayerInput::RequestEnterOrExit() {
    doorOpenedForRequest_ = false;
    pendingSeconds_ = TryEnterOrExit() ? 0 : kQueueSeconds;
}

bool PlayerInput::TryEnterOrExit() {
    GameController* gc = GameController::Instance();
    if (!gc) return true;
    EnterExitCar* car = nullptr;
    CarBehaviour* parts = nullptr;
    engine::Button* way = nullptr;
    if (gc->IsPlayerInCar) {
        car = gc->CurrentCar.enterExit.Get();
        parts = gc->CurrentCar.behaviour.Get();
        way = gc->carCanvas ? gc->carCanvas->carExitButton.Get() : nullptr;
    } else if (gc->fpsCanvas && gc->fpsCanvas->player) {
        car = gc->fpsCanvas->player->CarNear();
        parts = gc->fpsCanvas->player->CarBehaviourNear();
        way = gc->fpsCanvas->carEnterButton.Get();
    }
    if (!car) return true;  // no car to get into
    // In mid-air the exit button may still show from the last frame: wait for the ground.
    if (gc->IsPlayerInCar && !car->CanExit()) return false;
    if (ButtonShown(way)) {
        way->Press();
        return true;
    }
    CarPart* door = parts ? parts->Get(CarPartType::DOOR_FL) : nullptr;
    if (!door) return true;
    // The door shuts behind the driver, so the way out starts by opening it, also for a press
    // kept from mid-air. A door shut again after this request opened it ends the request.
    if (!door->IsOpened() && !door->IsMoving()) {
        if (doorOpenedForRequest_) return true;
        door->Toggle();
        doorOpenedForRequest_ = true;
    }
    return false;  // wait for the door to finish opening (or the car to land)
}

void PlayerInput::Drive(GameController& gc, engine::VehicleController& car) {
    using A = InputAction;
    engine::VehicleDashboard* dash =
        gc.CurrentCar.enterExit ? gc.CurrentCar.enterExit->dashboard.Get() : nullptr;
    if (dash && !dash->visible()) dash = nullptr;
    float vertical = ActionAxis(A::Pedals);
    float throttle = ActionAxis(A::Throttle);
    float brake = ActionAxis(A::Brake);
    if (throttle == 0 && brake == 0) {
        throttle = vertical > 0 ? vertical : 0;
        brake = vertical < 0 ? -vertical : 0;
    }
    float steer = ActionAxis(A::Steer);
    float handbrake = ActionAxis(A::Handbrake);
    if (handbrake == 0 && ActionHeld(A::Handbrake)) handbrake = 1;
    if (dash) {
        throttle = std::max(throttle, dash->throttle());
        brake = std::max(brake, dash->brake());
        if (steer == 0) steer = dash->steer();
        handbrake = std::max(handbrake, dash->handbrake());
    }
    bool any = throttle != 0 || brake != 0 || steer != 0 || handbrake != 0;
    engine::VehicleDriver* driver = engine::VehicleDriver::Of(car);
    // Start from what the car shows, so the keys toggle the same state the on-screen toggles do.
    engine::CarControls c = driver->SignalsNow();
    if (any || driving_) {
        c.throttle = throttle;
        c.brake = brake;
        c.steer = steer;
        c.handbrake = handbrake;
    } else {
        // Hands off: leave the pedals where whatever else set them.
        c.throttle = car.throttleInput();
        c.brake = car.brakeInput();
        c.steer = car.steerInput();
        c.handbrake = car.handbrakeInput();
    }
    driving_ = any;
    if (ActionDown(A::ShiftUp)) c.gear = 1;
    if (ActionDown(A::ShiftDown)) c.gear = c.gear > 0 ? 0 : -1;
    if (ActionDown(A::Horn)) c.horn = true;
    if (ActionUp(A::Horn)) c.horn = false;
    if (ActionDown(A::Lights)) c.lights = !c.lights;
    using engine::Indicators;
    auto toggle = [&](Indicators which) {
        c.indicators = c.indicators != which ? which : Indicators::Off;
    };
    if (ActionDown(A::LeftIndicator)) toggle(Indicators::Left);
    if (ActionDown(A::RightIndicator)) toggle(Indicators::Right);
    if (ActionDown(A::Hazards)) toggle(Indicators::All);
    // The player's signals go through the game controller: it sounds the horn and tells the
    // other players. Only for this call, so no other driver of this car is routed there.
    driver->signalHandler = [](engine::VehicleDriver::Signal what, const engine::CarControls& to) {
        GameController* g = GameController::Instance();
        if (!g) return;
        switch (what) {
            case engine::VehicleDriver::Signal::Horn:
                g->OnHornEnabled(to.horn);
                break;
            case engine::VehicleDriver::Signal::Lights:
                g->OnLightsEnabled(to.lights);
                break;
            case engine::VehicleDriver::Signal::Indicators:
                if (to.indicators == Indicators::Left) g->OnLeftBlinkerEnabled(true);
                if (to.indicators == Indicators::Right) g->OnRightBlinkerEnabled(true);
                if (to.indicators == Indicators::All) g->OnEmergencyEnabled(true);
                if (to.indicators == Indicators::Off) {
                    Indicators was = g->CurrentCar.controller
                                         ? g->CurrentCar.controller->indicators()
                                         : Indicators::Off;
                    if (was == Indicators::Left) g->OnLeftBlinkerEnabled(false);
                    if (was == Indicators::Right) g->OnRightBlinkerEnabled(false);
                    if (was == Indicators::All) g->OnEmergencyEnabled(false);
                }
                break;
        }
    };
    driver->Drive(c, engine::DriverKind::Player);
    driver->signalHandler = nullptr;
    if (ActionDown(A::Interact))
        if (CarPart* door = gc.CurrentCar.behaviour
                                ? gc.CurrentCar.behaviour->Get(CarPartType::DOOR_FL)
                                : nullptr)
            door->Toggle();
    if (ActionDown(A::CameraMode) && gc.carCamera) gc.carCamera->NextMode();
    // Mouse look and the gamepad's right stick orbit the car camera as a drag on the screen
    // does ("Mouse X/Y" are a tenth of the pixels moved).
    engine::Vector2 look = LookAxes();
    if ((look.x != 0 || look.y != 0) && gc.carCamera) gc.carCamera->OnDrag(look * 10.0f);
}

void PlayerInput::Walk(GameController&, FPSInputController& fps) {
    fps.sprintHeld = ActionHeld(InputAction::Sprint);
    if (!JoystickWalks(fps)) {
        // Every frame while moving, so holding forward reaches the sprint.
        engine::Vector3 move{ActionAxis(InputAction::MoveX), 0, ActionAxis(InputAction::MoveY)};
        if (!(move == lastMove_) || !(move == engine::Vector3::zero())) fps.OnMove(move);
        lastMove_ = move;
    }
    engine::Vector2 stick{ActionAxis(InputAction::LookX), ActionAxis(InputAction::LookY)};
    if (stick.x != 0 || stick.y != 0) fps.OnDrag(stick * (lookSpeed * engine::Time::deltaTime()));
    // As pixels, the unit a drag on the screen comes in, so a mouse move turns the view as far
    // as the same drag would ("Mouse X/Y" are a tenth of the pixels moved).
    engine::Vector2 look = LookAxes();
    if (look.x != 0 || look.y != 0) fps.OnDrag(look * 10.0f);
    if (ActionDown(InputAction::Interact)) PressNearestShownThumb(fps.transform()->position());
    if (ActionDown(InputAction::Swing))
        if (auto* holder = fps.GetComponent<WeaponHolder>()) holder->Fire();
}

CD_REGISTER_COMPONENT(PlayerInput) {
    type.Field("lookSpeed", &PlayerInput::lookSpeed);
}

}  // namespace game
