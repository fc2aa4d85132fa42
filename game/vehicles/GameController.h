#pragma once
// The one component of every playable city scene that ties it together: it finds the scene's
// singletons, restores whether the player was in his car, performs every switch between walking
// and driving that the event bus announces, holds the current car, and carries the in-car
// controls (indicators, lights, hazard, siren, horn), restart and scene-switch requests and the
// police-blinker pickup.
#include <functional>
#include <string>
#include <vector>

#include "engine/character/CharacterMotor.h"
#include "engine/runtime/Component.h"
#include "engine/vehicle/CarCamera.h"
#include "game/vehicles/CarCanvas.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/FPSCanvas.h"
#include "game/vehicles/FPSInputController.h"
#include "game/vehicles/GasolineUI.h"

namespace engine {
class VehicleController;
}

namespace game {

class EnterExitCar;
class InteractiveMap;
class PoliceBlinkerPickup;
class WorldPickupItem;

class GameController : public engine::Component {
public:
    std::string TypeName() const override { return "GameController"; }

    static constexpr const char* PLAYER_IN_CAR_KEY = "player_in_car";

    // Maps and minimaps that follow the player; every map of the scene when left empty.
    std::vector<engine::Ref<InteractiveMap>> maps;
    // Scene references; found in the scene when left empty.
    engine::Ref<engine::CarCamera> carCamera;
    engine::Ref<engine::CharacterMotor> player;
    engine::Ref<FPSInputController> fpsInput;
    engine::Ref<FPSCanvas> fpsCanvas;
    engine::Ref<CarCanvas> carCanvas;
    engine::Ref<GasolineUI> gasolineUI;

    CarManager::Car CurrentCar;
    bool IsPlayerInCar = false;

    static GameController* Instance() { return instance_.Get(); }

    // The persisted flag: 1 = in car; anything else (or absent) = on foot.
    static bool PlayerInCarSaved();
    static void SetPlayerInCarSaved(bool inCar);

    // What online play provides; until it does, the game is never connected.
    struct Network {
        std::function<bool()> isConnected;
        std::function<void(int sendRate, int serializationRate)> setRates;
        // A remote call on the car's network view to every other player (not buffered).
        std::function<void(const CarManager::Car& car, const std::string& method, bool value)>
            sendCarEvent;
    };
    static Network network;

    // In-car controls, bound to the in-car screen's toggles.
    void OnRightBlinkerEnabled(bool enabled);
    void OnLeftBlinkerEnabled(bool enabled);
    void OnLightsEnabled(bool enabled);
    void OnEmergencyEnabled(bool enabled);
    void OnSirenEnabled(bool enabled);
    void OnHornEnabled(bool enabled);
    // Bound to the settings screen closing.
    void OnUpdateGameSettings();

    // How long the police blinker keeps the siren on.
    static constexpr float SIREN_LIFE_TIME = 300.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // Bus handlers.
    void OnCarHorn(engine::VehicleController* car);
    void OnPlayerInCarStateChanged(bool playerInCar, EnterExitCar* car);
    void OnRestartPressed();
    void OnIntentToSwitchScene(int scene);
    void OnWorldItemPickedUp(WorldPickupItem* item);

    // The police blinker: the siren goes on and the horn sounds like a police horn for
    // SIREN_LIFE_TIME seconds, on a car that has both.
    void OnPoliceBlinkerPickedUp(PoliceBlinkerPickup* pickup);
    void ActivatePoliceBlinker();

private:
    void SendCarEvent(const std::string& method, bool value);
    void ShowScreens(bool inCar);
    engine::Transform* WalkingViewTransform() const;
    void PlacePlayerBesideCar();
    void PointMapsAt(engine::Transform* target);

    engine::ListenerId pickupListener_ = 0;
    static engine::Ref<GameController> instance_;
};

}  // namespace game
