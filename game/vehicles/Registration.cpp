// Scene names of the vehicle components and catalogue records.
#include "engine/scene/TypeRegistry.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/CarCanvas.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/CarWiper.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/FPSCanvas.h"
#include "game/vehicles/FPSInputController.h"
#include "game/vehicles/Gasoline.h"
#include "game/vehicles/GasolineUI.h"
#include "game/vehicles/PlayerBehaviour.h"
#include "game/vehicles/Trunk.h"

namespace game {

// The macro supplies `type`, and each call on it ties a string to a member pointer and can be
// chained to the next. The strings stand apart from the C++ names: renaming a member does not
// change its string, and changing a string cuts off data that still uses the old one.
CD_REGISTER_RECORD(CarState) {
    type.Field("name", &CarState::name)
        .Field("localized", &CarState::localized)
        .Field("icon", &CarState::icon)
        .Field("localizedId", &CarState::localizedId)
        .Field("id", &CarState::id)
        .Field("deliverMinutes", &CarState::deliverMinutes)
        .Field("gameModel", &CarState::gameModel)
        .Field("networkModelName", &CarState::networkModelName)
        .Field("garageModel", &CarState::garageModel)
        .Field("aiModel", &CarState::aiModel)
        .Field("lockType", &CarState::lockType)
        .Field("cost", &CarState::cost)
        .Field("unlockByTime", &CarState::unlockByTime)
        .Field("lockHours", &CarState::lockHours)
        .Field("engineType", &CarState::engineType)
        .Field("enginePower", &CarState::enginePower)
        .Field("maxSpeed", &CarState::maxSpeed)
        .Field("tuning", &CarState::tuning);
}

CD_REGISTER_RECORD(CarSettings) {
    type.Field("cars", &CarSettings::cars);
}

CD_REGISTER_COMPONENT(CarStateHolder) {
    type.Field("state", &CarStateHolder::state);
}

CD_REGISTER_COMPONENT(CarManager) {
    type.Field("carSpawn", &CarManager::carSpawn);
}

// PlayerInput::Drive takes the on-screen pedals and steering from `dashboard`. With it empty, the
// null check there leaves the keys and axes as the player's only driving input.
CD_REGISTER_COMPONENT(EnterExitCar) {
    type.Field("carCamera", &EnterExitCar::carCamera)
        .Field("dashboard", &EnterExitCar::dashboard)
        .Field("getOutPosition", &EnterExitCar::getOutPosition);
}

// `radius` serves two searches, buttons within the full distance and cars within half of it, so
// the default 4 finds cars within 2. `carLayer` starts at 0, with no layer selected, so the car
// search relies on it being set. The event onInteractiveNear is registered as a field so that
// scenes can bind to it; onThumbShown and onThumbHidden are not listed and have to be connected in
// code.
CD_REGISTER_COMPONENT(PlayerBehaviour) {
    type.Field("radius", &PlayerBehaviour::radius)
        .Field("interactiveLayer", &PlayerBehaviour::interactiveLayer)
        .Field("carLayer", &PlayerBehaviour::carLayer)
        .Field("onInteractiveNear", &PlayerBehaviour::onInteractiveNear);
}

// `joistick` decides how walking input arrives: if it is an enabled VirtualJoistick with
// useKeyboardInputInEditor set, PlayerInput leaves movement to it, otherwise PlayerInput calls
// OnMove itself. Operation registers a method where Field registers a value. OnDrag and OnMove are
// also called directly from PlayerInput::Walk, so changing their parameters affects both routes.
CD_REGISTER_COMPONENT(FPSInputController) {
    type.Field("TouchSensMult", &FPSInputController::TouchSensMult)
        .Field("zoomFactorSensMult", &FPSInputController::zoomFactorSensMult)
        .Field("timeToAutosprint", &FPSInputController::timeToAutosprint)
        .Field("joistick", &FPSInputController::joistick)
        .Operation("OnSettingsClosed", &FPSInputController::OnSettingsClosed)
        .Operation("OnDrag", &FPSInputController::OnDrag)
        .Operation("OnMove", &FPSInputController::OnMove);
}

// On foot, PlayerInput::TryEnterOrExit needs `player` to learn which car is near; without it the
// request ends at once. If carEnterButton is showing, it is pressed instead of waiting for the
// door.
CD_REGISTER_COMPONENT(FPSCanvas) {
    type.Field("carEnterButton", &FPSCanvas::carEnterButton)
        .Field("fpsInput", &FPSCanvas::fpsInput)
        .Field("player", &FPSCanvas::player)
        .Operation("OnEnterCarButtonPressed", &FPSCanvas::OnEnterCarButtonPressed)
        .Operation("OnDrag", &FPSCanvas::OnDrag)
        .Operation("OnMove", &FPSCanvas::OnMove);
}

// The exit key goes through carExitButton when that button is set and active; otherwise the key
// opens the front left door and waits. The blinker, lights, emergency and horn operations bind
// CarCanvas's own methods, not the GameController methods of the same names that PlayerInput calls
// for the keys.
CD_REGISTER_COMPONENT(CarCanvas) {
    type.Field("camera", &CarCanvas::camera)
        .Field("touchImage", &CarCanvas::touchImage)
        .Field("carExitButton", &CarCanvas::carExitButton)
        .Field("speedText", &CarCanvas::speedText)
        .Field("odometerText", &CarCanvas::odometerText)
        .Field("lightsToggle", &CarCanvas::lightsToggle)
        .Field("leftToggle", &CarCanvas::leftToggle)
        .Field("rightToggle", &CarCanvas::rightToggle)
        .Field("openedDoorIndicator", &CarCanvas::openedDoorIndicator)
        .Field("sirenButton", &CarCanvas::sirenButton)
        .Field("sirenToggle", &CarCanvas::sirenToggle)
        .Field("doorButton", &CarCanvas::doorButton)
        .Field("showOwnDoorButtons", &CarCanvas::showOwnDoorButtons)
        .Field("gearText", &CarCanvas::gearText)
        .Field("damageIndicator", &CarCanvas::damageIndicator)
        .Field("damageText", &CarCanvas::damageText)
        .Field("damageBar", &CarCanvas::damageBar)
        .Operation("OnDoorButtonPressed", &CarCanvas::OnDoorButtonPressed)
        .Operation("OnDrag", &CarCanvas::OnDrag)
        .Operation("OnExitCarButtonPressed", &CarCanvas::OnExitCarButtonPressed)
        .Operation("OnChangeCameraButtonPressed", &CarCanvas::OnChangeCameraButtonPressed)
        .Operation("OnRightBlinkerEnabled", &CarCanvas::OnRightBlinkerEnabled)
        .Operation("OnLeftBlinkerEnabled", &CarCanvas::OnLeftBlinkerEnabled)
        .Operation("OnLightsEnabled", &CarCanvas::OnLightsEnabled)
        .Operation("OnEmergencyEnabled", &CarCanvas::OnEmergencyEnabled)
        .Operation("OnHornEnabled", &CarCanvas::OnHornEnabled)
        .Operation("OnSirenEnabled", &CarCanvas::OnSirenEnabled);
}

CD_REGISTER_COMPONENT(Gasoline) {
    type.Field("defaultValue", &Gasoline::defaultValue)
        .Field("useSpeed", &Gasoline::useSpeed)
        .Field("onGasolineUpdate", &Gasoline::onGasolineUpdate)
        .Field("pistolPosition", &Gasoline::pistolPosition)
        .Field("carId", &Gasoline::carId);
}

// This carId is separate from Gasoline's, so a value given to one does not reach the other through
// these registrations.
CD_REGISTER_COMPONENT(Odometer) {
    type.Field("carId", &Odometer::carId);
}

// onGasolineChanged is a data member and so a Field, despite its handler-like name; only the two
// methods are Operations.
CD_REGISTER_COMPONENT(GasolineUI) {
    type.Field("indicator", &GasolineUI::indicator)
        .Field("maxScale", &GasolineUI::maxScale)
        .Field("onGasolineChanged", &GasolineUI::onGasolineChanged)
        .Operation("OnRefuelButtonClick", &GasolineUI::OnRefuelButtonClick)
        .Operation("RefuelByAdReward", &GasolineUI::RefuelByAdReward);
}

CD_REGISTER_COMPONENT(GasolineImageFillGradient) {
    type.Field("image", &GasolineImageFillGradient::image)
        .Field("ui", &GasolineImageFillGradient::ui)
        .Field("emptyColor", &GasolineImageFillGradient::emptyColor)
        .Field("fullColor", &GasolineImageFillGradient::fullColor)
        .Field("disabledColor", &GasolineImageFillGradient::disabledColor);
}

CD_REGISTER_COMPONENT(CarPart) {
    // The enum names are registered before the field below. Their numbers are written out by hand,
    // so HOOD stays 5 here even if the enumerators are reordered; a change to CarPartType needs
    // the same change in this list.
    engine::RegisterEnum<CarPartType>("CarPartType", {{"DOOR_FL", 0},
                                                      {"DOOR_FR", 1},
                                                      {"DOOR_RL", 2},
                                                      {"DOOR_RR", 3},
                                                      {"TRUNK", 4},
                                                      {"HOOD", 5},
                                                      {"GAS_TANK", 6},
                                                      {"HOPPER", 7},
                                                      {"WINDOW_FL", 8},
                                                      {"WINDOW_FR", 9},
                                                      {"WINDOW_RL", 10},
                                                      {"WINDOW_RR", 11}});
    // The first `type` is the descriptor supplied by the macro, the quoted one is the part's own
    // member.
    type.Field("type", &CarPart::type);
}

// An empty body still registers the type, but lists no field or operation for it, so this and the
// next three offer nothing to set or call by name here.
CD_REGISTER_COMPONENT(CarBehaviour) {}
CD_REGISTER_COMPONENT(CarDoorHolder) {}
CD_REGISTER_COMPONENT(TrunkController) {}
CD_REGISTER_COMPONENT(TrunkItem) {}

// The first four entries are values, while Interact is a method, bound so that it can be called by
// name.
CD_REGISTER_COMPONENT(CarWiper) {
    type.Field("cycleDelay", &CarWiper::cycleDelay)
        .Field("sweepTime", &CarWiper::sweepTime)
        .Field("restEuler", &CarWiper::restEuler)
        .Field("openedEuler", &CarWiper::openedEuler)
        .Operation("Interact", &CarWiper::Interact);
}

}  // namespace game
