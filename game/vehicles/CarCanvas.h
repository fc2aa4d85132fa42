#pragma once
// The in-car screen: speed, odometer, exit button (only with the driver's door open),
// indicator, light and siren toggles mirrored from the car, open-door warning, camera.
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/vehicle/CarCamera.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/Gasoline.h"

namespace game {

class CarPart;

class CarCanvas : public engine::Component {
public:
    std::string TypeName() const override { return "CarCanvas"; }

    engine::Ref<engine::CarCamera> camera;
    engine::Ref<engine::Graphic> touchImage;  // the drag surface
    engine::Ref<engine::Button> carExitButton;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> odometerText;
    engine::Ref<engine::Toggle> lightsToggle;
    engine::Ref<engine::Toggle> leftToggle;
    engine::Ref<engine::Toggle> rightToggle;
    engine::Ref<engine::GameObject> openedDoorIndicator;
    engine::Ref<engine::GameObject> sirenButton;
    engine::Ref<engine::Toggle> sirenToggle;
    engine::Ref<Odometer> odometer;
    // Opens and closes the driver's door from inside; the exit button follows that door.
    engine::Ref<engine::Button> doorButton;
    engine::Ref<engine::Text> gearText;  // "1" .. top, "N", "R"
    // Shown while the car is damaged: how much, and how much engine power is left.
    engine::Ref<engine::GameObject> damageIndicator;
    engine::Ref<engine::Text> damageText;
    engine::Ref<engine::Image> damageBar;  // filled by the damage
    // The car's own door buttons show on the car while the player sits in it at (nearly) a
    // standstill; driving, they would crowd the view of the road.
    bool showOwnDoorButtons = true;
    static constexpr float kOwnDoorButtonsKmh = 5.0f;
    bool AnyDoorOpened = false;
    bool isSirenActive = false;

    // The game controller's current car; until it is linked, the car the CarManager spawned.
    static std::function<CarManager::Car()> currentCar;
    // The game controller's operation of the same name ("OnLightsEnabled", ...); until it is
    // linked, the screen applies the change to the current car itself.
    static std::function<void(const std::string& operation, bool on)> gameControllerOperation;

    void OnExitCarButtonPressed();
    // Toggles the current car's driver's door (ignored while it swings).
    void OnDoorButtonPressed();
    // "Damage 40% · power 84%", in the player's language.
    static std::string DamageText(const engine::VehicleController& car);
    void OnChangeCameraButtonPressed();
    void OnDrag(engine::Vector2 delta);
    void OnRightBlinkerEnabled(bool on);
    void OnLeftBlinkerEnabled(bool on);
    void OnLightsEnabled(bool on);
    void OnEmergencyEnabled(bool on);
    void OnHornEnabled(bool on);
    void OnSirenEnabled(bool on);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;  // the interface pass

private:
    CarManager::Car Current() const;
    void Forward(const std::string& operation, bool on);
    void OnIndicatorsChanged(engine::Indicators value);
    void OnPartChanged(CarPart* part, bool opened);
    void UpdateDoorIndicator();
    void UpdateDamage(const CarManager::Car& car);
    void ShowOwnDoorButtons(const CarManager::Car& car);
    void HideOwnDoorButtons();
    void OnPlayerInCarStateChanged(bool inCar, EnterExitCar* car);

    // What OnEnable subscribed to, so OnDisable leaves exactly those even if the car changed.
    engine::Ref<engine::VehicleController> listenedController_;
    engine::Ref<CarBehaviour> listenedBehaviour_;
    std::vector<engine::Ref<InteractiveThumb>> shownDoorThumbs_;
    bool ownDoorsShown_ = false;
    float shownDamage_ = -1;  // the damage the text was last worded for
};

}  // namespace game
