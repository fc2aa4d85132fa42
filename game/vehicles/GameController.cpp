/*
 * Keeps the current car, the saved in-car flag, the visible screen and the maps' target in step as
 * the player gets in and out. Awake fills empty references and installs the callbacks through
 * which other classes reach the controller, and OnEnable subscribes to the bus. Start adopts the
 * manager's car and announces the restored state on that bus, so the controller's own handler
 * performs the initial entry. The toggle handlers act on CurrentCar and, except for the siren,
 * pass the change to the network hook.
 */
#include "game/vehicles/GameController.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/core/DelayUtility.h"
#include "game/core/GameState.h"
#include "game/core/GlobalEvents.h"
#include "game/core/SceneLoader.h"
#include "game/settings/GameSettings.h"
#include "game/ui/InteractiveMap.h"
#include "game/ui/MapIcon.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/Gasoline.h"
#include "game/vehicles/Horn.h"
#include "game/vehicles/PlayerInput.h"
#include "game/vehicles/PoliceBlinkerPickup.h"
#include "game/vehicles/Siren.h"

namespace game {

engine::Ref<GameController> GameController::instance_;
GameController::Network GameController::network;

bool GameController::PlayerInCarSaved() {
    return engine::PlayerPrefs::GetInt(PLAYER_IN_CAR_KEY, 0) == 1;
}

void GameController::SetPlayerInCarSaved(bool inCar) {
    engine::PlayerPrefs::SetInt(PLAYER_IN_CAR_KEY, inCar ? 1 : 0);
}

void GameController::Awake() {
    // The callbacks installed below find the controller through Instance() when they run instead
    // of capturing this, so they depend on this pointer being current.
    instance_.Reset(this);
    engine::VehicleSettings::Get().controllerType = engine::ControllerType::Mobile;
    // Only the flag is restored here. The car is adopted in Start, which then acts on the flag or
    // resets it when there is no car.
    IsPlayerInCar = PlayerInCarSaved();
    if (!carCamera) carCamera = engine::FindFirstObjectOfType<engine::CarCamera>(true);
    if (!player) player = engine::FindFirstObjectOfType<engine::CharacterMotor>(true);
    if (!fpsInput) fpsInput = engine::FindFirstObjectOfType<FPSInputController>(true);
    if (!fpsCanvas) fpsCanvas = engine::FindFirstObjectOfType<FPSCanvas>(true);
    if (!carCanvas) carCanvas = engine::FindFirstObjectOfType<CarCanvas>(true);
    if (!gasolineUI) gasolineUI = engine::FindFirstObjectOfType<GasolineUI>(true);
    // Both screens start hidden; Start shows the one that fits the restored state.
    if (carCanvas) carCanvas->gameObject()->SetActive(false);
    if (fpsCanvas) fpsCanvas->gameObject()->SetActive(false);
    if (network.setRates) network.setRates(10, 5);
    PlayerInput::Ensure(gameObject());
    if (maps.empty())
        for (InteractiveMap* map : engine::FindObjectsOfType<InteractiveMap>(true))
            maps.emplace_back(map);
    // A parked car's map icon hides while the player drives that car.
    CarMapProjectable::IsPlayerInCar() = [](const engine::Component& car) {
        // A component of another type makes the cast give null and counts as not being driven.
        auto* enterExit = dynamic_cast<const EnterExitCar*>(&car);
        return enterExit && enterExit->isPlayerIn;
    };
    // The settings screen's inverted control reaches the walking player's input.
    FPSInputController::invertedSetting = [] { return GameSettings::InverseControl(); };
    // The in-car screen reads the current car and sends its toggles here.
    CarCanvas::currentCar = [] {
        // These callbacks are static and can outlive one scene's controller, so they look it up on
        // each call; with none alive the screen gets an empty car.
        GameController* gc = Instance();
        return gc ? gc->CurrentCar : CarManager::Car{};
    };
    // The operation arrives as a string that must match one of the names below exactly; an unknown
    // name does nothing.
    CarCanvas::gameControllerOperation = [](const std::string& op, bool on) {
        GameController* gc = Instance();
        if (!gc) return;
        if (op == "OnRightBlinkerEnabled")
            gc->OnRightBlinkerEnabled(on);
        else if (op == "OnLeftBlinkerEnabled")
            gc->OnLeftBlinkerEnabled(on);
        else if (op == "OnLightsEnabled")
            gc->OnLightsEnabled(on);
        else if (op == "OnEmergencyEnabled")
            gc->OnEmergencyEnabled(on);
        else if (op == "OnSirenEnabled")
            gc->OnSirenEnabled(on);
        else if (op == "OnHornEnabled")
            gc->OnHornEnabled(on);
    };
}

void GameController::OnEnable() {
    GlobalEvents::onCarHorn.Add(this, &GameController::OnCarHorn);
    GlobalEvents::onPlayerInCarStateChanged.Add(this, &GameController::OnPlayerInCarStateChanged);
    GlobalEvents::onRestartPressed.Add(this, &GameController::OnRestartPressed);
    GlobalEvents::onIntentToSwitchScene.Add(this, &GameController::OnIntentToSwitchScene);
    GlobalEvents::onWorldItemPickedUp.Add(this, &GameController::OnWorldItemPickedUp);
    GameSettings::onSettingsClosed.Add(this, &GameController::OnUpdateGameSettings);
    // A lambda cannot be named again for removal as the method handlers are, so the returned id is
    // kept for OnDisable.
    pickupListener_ = PoliceBlinkerPickup::onPickedUp.Subscribe(
        this, [this](PoliceBlinkerPickup* p) { OnPoliceBlinkerPickedUp(p); });
}

void GameController::OnDisable() {
    GlobalEvents::onCarHorn.Remove(this, &GameController::OnCarHorn);
    GlobalEvents::onPlayerInCarStateChanged.Remove(this,
                                                   &GameController::OnPlayerInCarStateChanged);
    GlobalEvents::onRestartPressed.Remove(this, &GameController::OnRestartPressed);
    GlobalEvents::onIntentToSwitchScene.Remove(this, &GameController::OnIntentToSwitchScene);
    GlobalEvents::onWorldItemPickedUp.Remove(this, &GameController::OnWorldItemPickedUp);
    PoliceBlinkerPickup::onPickedUp.Unsubscribe(pickupListener_);
    GameSettings::onSettingsClosed.Remove(this, &GameController::OnUpdateGameSettings);
}

void GameController::OnDestroy() {
    // Another controller may have registered itself in its Awake before this one is destroyed; the
    // comparison keeps this destruction from clearing the newer pointer.
    if (instance_ == this) instance_.Reset();
}

void GameController::Start() {
    // The car manager spawned the player's car while the scene was being created.
    if (!CurrentCar.valid())
        if (CarManager* manager = CarManager::Instance())
            CurrentCar = CarManager::Car(manager->car().gameObject.Get());
    if (CurrentCar.controller) GameSettings::ApplyToCar(*CurrentCar.controller);
    if (fpsInput) fpsInput->OnSettingsClosed();
    // Without a car nothing is announced and the method ends early. Only the member flag is reset;
    // the saved flag keeps its value, so a later scene that has a car can still restore the drive.
    if (!CurrentCar.valid()) {
        engine::Log::Error("GameController: the scene has no current car; staying on foot");
        IsPlayerInCar = false;
        ShowScreens(false);
        return;
    }
    // Using the bus lets other listeners learn the state as well. When the flag says driving,
    // OnPlayerInCarStateChanged calls Enter and binds the fuel gauge. A car without an
    // EnterExitCar sends null, which puts the player on foot, so the lines below must read
    // IsPlayerInCar after this call.
    GlobalEvents::OnPlayerInCarStateChanged(IsPlayerInCar, CurrentCar.enterExit.Get());
    // Replaces the target the handler has just set: a restored drive starts with the maps on the
    // car camera, while later entries point them at the car's root.
    PointMapsAt(IsPlayerInCar && carCamera ? carCamera->transform() : WalkingViewTransform());
    if (carCamera) carCamera->gameObject()->SetActive(IsPlayerInCar);
    if (player) player->gameObject()->SetActive(!IsPlayerInCar);
    ShowScreens(IsPlayerInCar);
    PlacePlayerBesideCar();
}

void GameController::PlacePlayerBesideCar() {
    if (!player || !CurrentCar.gameObject) return;
    engine::Transform* car = CurrentCar.gameObject->transform();
    // Without an exit point the car's own transform serves as the origin.
    engine::Transform* out = CurrentCar.enterExit && CurrentCar.enterExit->getOutPosition
                                 ? CurrentCar.enterExit->getOutPosition.Get()
                                 : car;
    // The offsets follow the car's axes, so the spot turns with the car. With forward along +z and
    // right along +x, an exit point at (10, 0, 5) gives (8, 0, 3.5), and an exit yaw of 90 becomes
    // 140.
    engine::Vector3 position = out->position() - car->forward() * 1.5f - car->right() * 2.0f;
    float yaw = out->eulerAngles().y + 50.0f;
    player->Teleport(position, yaw);
}

void GameController::PointMapsAt(engine::Transform* target) {
    for (auto& map : maps)
        if (map) map->SetTarget(target);
}

// Tries the FPSmain of the input's motor, then that of the player, then the player's own
// transform. With no player the result is null, and PointMapsAt hands that null to the maps.
engine::Transform* GameController::WalkingViewTransform() const {
    if (fpsInput && fpsInput->FPSmotor && fpsInput->FPSmotor->FPSmain)
        return fpsInput->FPSmotor->FPSmain.Get();
    if (player && player->FPSmain) return player->FPSmain.Get();
    return player ? player->transform() : nullptr;
}

void GameController::ShowScreens(bool inCar) {
    if (fpsCanvas) fpsCanvas->gameObject()->SetActive(!inCar);
    if (carCanvas) carCanvas->gameObject()->SetActive(inCar);
}

void GameController::OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car) {
    // An event without a car means on foot whatever playerInCar says, and that is saved too.
    if (!car) {
        ShowScreens(false);
        IsPlayerInCar = false;
        SetPlayerInCarSaved(false);
        return;
    }
    // Enter and Exit run only when the car's own state differs from the request, so a repeated
    // event skips both and just refreshes the screens, maps and flags below.
    if (playerInCar && !car->isPlayerIn) {
        car->Enter(player ? player->gameObject() : nullptr);
        // The gauge has to follow the tank of the car just entered; a car without one gives null,
        // which GasolineUI shows as full.
        if (gasolineUI) gasolineUI->gasoline = car->GetComponentInParent<Gasoline>(true);
        // The topmost object is only the fallback. A car may be parented under something else, so
        // the object holding its VehicleController is preferred as the car's root.
        engine::GameObject* root = car->transform()->root()->gameObject();
        if (auto* ctrl = car->GetComponentInParent<engine::VehicleController>(true))
            root = ctrl->gameObject();
        CurrentCar = CarManager::Car(root);
        // The car just entered becomes the default one; without a state holder or an id the
        // earlier default stays.
        if (auto* holder = root->GetComponent<CarStateHolder>();
            holder && !holder->state.id.empty())
            GameState::SetDefaultCar(holder->state.id);
    } else if (!playerInCar && car->isPlayerIn) {
        // Nobody steps out in mid-air: the request is refused and nothing changes.
        if (!car->CanExit()) return;
        car->Exit();
    }
    // Computed after Enter or Exit has run, so the driving screen needs both the request and the
    // car's resulting state.
    bool inside = playerInCar && car->isPlayerIn;
    ShowScreens(inside);
    PointMapsAt(car->isPlayerIn ? car->transform()->root() : WalkingViewTransform());
    IsPlayerInCar = playerInCar;
    SetPlayerInCarSaved(playerInCar);
}

void GameController::OnRestartPressed() {
    engine::Scene* active = engine::World::Get().ActiveScene();
    if (!active) return;
    KV::SceneLoader::LoadScene(active->buildIndex(), true, true, engine::LoadSceneMode::Single);
}

void GameController::OnIntentToSwitchScene(int scene) {
    KV::SceneLoader::LoadScene(scene, true, true, engine::LoadSceneMode::Single);
}

void GameController::OnCarHorn(engine::VehicleController*) {}

void GameController::OnWorldItemPickedUp(WorldPickupItem*) {
    // The police blinker arrives through its own pickup event (OnPoliceBlinkerPickedUp).
}

void GameController::OnPoliceBlinkerPickedUp(PoliceBlinkerPickup*) {
    ActivatePoliceBlinker();
}

void GameController::ActivatePoliceBlinker() {
    Siren* siren = CurrentCar.sirenComponent.Get();
    Horn* horn = CurrentCar.horn.Get();
    if (!siren || !horn) return;  // only a car with both a siren and a horn
    // Must be read before SetClip below replaces it, because the delayed task is handed this
    // value.
    engine::AudioClipPtr ownClip = horn->clip();
    siren->gameObject()->SetActive(true);
    horn->SetClip(siren->hornClip);
    DelayUtility::Do(
        this,
        [ownClip] {
            // The task runs long after the pickup, so it captures no pointers and looks up the
            // controller, siren and horn again, doing nothing if one of them is missing.
            GameController* gc = Instance();
            if (!gc) return;
            Siren* current = gc->CurrentCar.sirenComponent.Get();
            Horn* currentHorn = gc->CurrentCar.horn.Get();
            if (!current || !currentHorn) return;
            current->gameObject()->SetActive(false);
            currentHorn->SetClip(ownClip);
        },
        Siren::LIFE_TIME);
}

// The hooks are std::function objects that stay empty until online play fills them, and calling an
// empty one throws, so each is tested before use. Offline the event is simply dropped.
void GameController::SendCarEvent(const std::string& method, bool value) {
    if (network.isConnected && network.isConnected() && network.sendCarEvent)
        network.sendCarEvent(CurrentCar, method, value);
}

void GameController::OnRightBlinkerEnabled(bool enabled) {
    // One setter takes the whole indicator state: turning right on replaces left or hazard, and
    // turning it off sends Off whatever was set before.
    if (CurrentCar.controller)
        CurrentCar.controller->SetIndicators(enabled ? engine::Indicators::Right
                                                     : engine::Indicators::Off);
    SendCarEvent("RightBlinker", enabled);
}

void GameController::OnLeftBlinkerEnabled(bool enabled) {
    if (CurrentCar.controller)
        CurrentCar.controller->SetIndicators(enabled ? engine::Indicators::Left
                                                     : engine::Indicators::Off);
    SendCarEvent("LeftBlinker", enabled);
}

void GameController::OnLightsEnabled(bool enabled) {
    if (CurrentCar.controller) {
        // One toggle drives both beams, so they are on or off together.
        CurrentCar.controller->signals().lowBeamHeadlightsOn = enabled;
        CurrentCar.controller->signals().highBeamHeadlightsOn = enabled;
    }
    SendCarEvent("Lights", enabled);
}

void GameController::OnEmergencyEnabled(bool enabled) {
    if (CurrentCar.controller)
        CurrentCar.controller->SetIndicators(enabled ? engine::Indicators::All
                                                     : engine::Indicators::Off);
    SendCarEvent("EmergencyLights", enabled);
}

void GameController::OnSirenEnabled(bool enabled) {
    Siren* siren = CurrentCar.sirenComponent.Get();
    if (!siren) return;
    // The siren's object can be inactive, as the police blinker's task leaves it when its time is
    // up, so it is activated before the siren is switched on. Switching off leaves the object
    // active.
    if (enabled) siren->gameObject()->SetActive(true);
    siren->SetActive(enabled);
}

void GameController::OnHornEnabled(bool enabled) {
    Horn* horn = CurrentCar.horn.Get();
    // Returning here also skips the network event, whereas the indicator and light handlers send
    // theirs even without a controller.
    if (!horn || !CurrentCar.controller) return;  // only a car with a horn
    if (enabled) {
        // Only pressing the horn is announced on the bus; releasing it is not.
        GlobalEvents::OnCarHorn(CurrentCar.controller.Get());
        horn->Play();
    } else {
        horn->Stop();
    }
    CurrentCar.controller->signals().hornOn = enabled;
    SendCarEvent("HornSounds", enabled);
}

// Covers the vehicles found in the scene, not just CurrentCar, so a parked car entered later
// already has the chosen gearbox and damage setting. Manual transmission turns off both the shared
// automatic reverse and each car's automatic gear.
void GameController::OnUpdateGameSettings() {
    bool manual = GameSettings::ManualTransmission();
    engine::VehicleSettings::Get().automaticReverse = !manual;
    bool damage = GameSettings::DamageEnabled();
    for (auto* controller : engine::FindObjectsOfType<engine::VehicleController>(true)) {
        controller->damage().useDamage = damage;
        controller->automaticGear = !manual;
    }
}

// The strings are independent of the C++ identifiers, so after renaming a member keep its string
// for whatever refers to it by name. The six toggle names are also the ones the callback in Awake
// compares against.
CD_REGISTER_COMPONENT(GameController) {
    type.Field("maps", &GameController::maps)
        .Field("carCamera", &GameController::carCamera)
        .Field("player", &GameController::player)
        .Field("fpsInput", &GameController::fpsInput)
        .Field("fpsCanvas", &GameController::fpsCanvas)
        .Field("carCanvas", &GameController::carCanvas)
        .Field("gasolineUI", &GameController::gasolineUI)
        .Operation("OnRightBlinkerEnabled", &GameController::OnRightBlinkerEnabled)
        .Operation("OnLeftBlinkerEnabled", &GameController::OnLeftBlinkerEnabled)
        .Operation("OnLightsEnabled", &GameController::OnLightsEnabled)
        .Operation("OnEmergencyEnabled", &GameController::OnEmergencyEnabled)
        .Operation("OnSirenEnabled", &GameController::OnSirenEnabled)
        .Operation("OnHornEnabled", &GameController::OnHornEnabled)
        .Operation("OnUpdateGameSettings", &GameController::OnUpdateGameSettings);
}

}  // namespace game
