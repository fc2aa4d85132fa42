/*
 * Keeps the in-car screen in step with the current car and sends the player's input back to it.
 * OnEnable subscribes to the car's indicator and part events and copies its starting state;
 * LateUpdate fetches the current car every frame and polls the rest, such as speed, damage and
 * siren. Light, horn, blinker and siren input goes the other way, through Forward. Toggles that
 * mirror the car are set without notifying, so a mirrored change does not come back as input.
 */
#include "game/vehicles/CarCanvas.h"

#include <cmath>

#include "engine/runtime/Format.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/ui/TextLookup.h"
#include "game/vehicles/CarBehaviour.h"
#include "game/vehicles/EnterExitCar.h"

namespace game {

std::function<CarManager::Car()> CarCanvas::currentCar;
std::function<void(const std::string&, bool)> CarCanvas::gameControllerOperation;

namespace {
// Accepts null and skips a call that would change nothing, because LateUpdate goes through here
// every frame.
void ShowIfChanged(engine::GameObject* go, bool show) {
    if (go && go->activeSelf() != show) go->SetActive(show);
}
}  // namespace

CarManager::Car CarCanvas::Current() const {
    // Once this hook is set its answer is final: an empty car from it does not fall back to the
    // CarManager.
    if (currentCar) return currentCar();
    CarManager* manager = CarManager::Instance();
    return manager ? manager->car() : CarManager::Car{};
}

void CarCanvas::Awake() {
    if (sirenButton && !sirenToggle)
        sirenToggle.Reset(sirenButton->GetComponentInChildren<engine::Toggle>(true));
}

void CarCanvas::Start() {
    if (!camera) camera.Reset(engine::FindFirstObjectOfType<engine::CarCamera>(true));
}

void CarCanvas::OnEnable() {
    if (touchImage) touchImage->SetEnabled(true);
    // Marks the damage text as not yet worded, so it is written afresh on the next frame that
    // finds the car damaged.
    shownDamage_ = -1;
    CarManager::Car car = Current();
    if (car.valid()) {
        // The odometer is looked up beside the controller when there is one, otherwise on the
        // car's root object.
        odometer.Reset(car.controller ? car.controller->GetComponent<Odometer>()
                                      : car.gameObject->GetComponent<Odometer>());
        if (car.controller) {
            listenedController_ = car.controller;
            car.controller->signals().onIndicatorsChanged.Subscribe(
                this, [this](engine::Indicators v) { OnIndicatorsChanged(v); });
            if (lightsToggle)
                lightsToggle->SetIsOnWithoutNotify(car.controller->signals().highBeamHeadlightsOn);
            OnIndicatorsChanged(car.controller->indicators());
        }
        if (car.behaviour) {
            listenedBehaviour_ = car.behaviour;
            car.behaviour->onCarPartStateChanged.Subscribe(
                this, [this](CarPart* p, bool o) { OnPartChanged(p, o); });
            AnyDoorOpened = car.behaviour->AnyDoorOpened();
        }
        isSirenActive = car.siren && car.siren->activeInHierarchy();
        if (sirenToggle && car.siren) sirenToggle->SetIsOnWithoutNotify(car.siren->activeSelf());
        UpdateDoorIndicator();
        ShowIfChanged(sirenButton.Get(), isSirenActive);
    }
    // Kept outside the check for a valid car, so a screen enabled before there is one still picks
    // up the odometer when the player gets in.
    GlobalEvents::onPlayerInCarStateChanged.Add(this, &CarCanvas::OnPlayerInCarStateChanged);
}

void CarCanvas::OnDisable() {
    if (touchImage) touchImage->SetEnabled(false);
    HideOwnDoorButtons();
    if (listenedController_)
        listenedController_->signals().onIndicatorsChanged.UnsubscribeAll(this);
    if (listenedBehaviour_) listenedBehaviour_->onCarPartStateChanged.UnsubscribeAll(this);
    listenedController_.Reset();
    listenedBehaviour_.Reset();
    GlobalEvents::onPlayerInCarStateChanged.Remove(this, &CarCanvas::OnPlayerInCarStateChanged);
}

void CarCanvas::OnPlayerInCarStateChanged(bool inCar, EnterExitCar* car) {
    // Getting out leaves the odometer as it was, so the last reading stays.
    if (inCar && car) odometer.Reset(car->GetComponent<Odometer>());
}

void CarCanvas::ShowOwnDoorButtons(const CarManager::Car& car) {
    HideOwnDoorButtons();
    // Set before the check below: LateUpdate compares this flag with what it wants, and a car
    // without a CarBehaviour would otherwise be tried again every frame.
    ownDoorsShown_ = true;
    if (!car.behaviour) return;
    for (InteractiveThumb* thumb : car.gameObject->GetComponentsInChildren<InteractiveThumb>()) {
        InteractiveObject* target = thumb->attachedObject.Get();
        CarPart* part = target ? target->GetComponent<CarPart>() : nullptr;
        // The car's thumbs may belong to other things too; only those attached to one of the four
        // doors are shown, so trunk, hood and windows are left out.
        if (!part || !IsDoor(part->type)) continue;
        thumb->Show();
        // Remembered so that HideOwnDoorButtons hides just the thumbs shown here, even if the
        // current car has changed by then.
        shownDoorThumbs_.emplace_back(thumb);
    }
}

void CarCanvas::HideOwnDoorButtons() {
    for (auto& thumb : shownDoorThumbs_)
        if (thumb) thumb->Hide();
    shownDoorThumbs_.clear();
    ownDoorsShown_ = false;
}

void CarCanvas::OnIndicatorsChanged(engine::Indicators value) {
    // Silence matters when Right replaces Left: a left toggle that notified
    // OnLeftBlinkerEnabled(false) would make Forward set the indicators to Off and put out the
    // right one. The match is exact, so with All both toggles show as off.
    if (leftToggle) leftToggle->SetIsOnWithoutNotify(value == engine::Indicators::Left);
    if (rightToggle) rightToggle->SetIsOnWithoutNotify(value == engine::Indicators::Right);
}

void CarCanvas::OnPartChanged(CarPart*, bool) {
    // Asks about all the doors again instead of using the reported part: when one door closes
    // while another is open, the warning must stay.
    AnyDoorOpened = listenedBehaviour_ && listenedBehaviour_->AnyDoorOpened();
    UpdateDoorIndicator();
}

void CarCanvas::UpdateDoorIndicator() {
    ShowIfChanged(openedDoorIndicator.Get(), AnyDoorOpened);
}

void CarCanvas::LateUpdate() {
    CarManager::Car car = Current();
    // Out only through the open driver's door, and never in mid-air.
    if (carExitButton)
        ShowIfChanged(carExitButton->gameObject(),
                      car.behaviour && car.behaviour->IsCarPartOpened(CarPartType::DOOR_FL) &&
                          (!car.enterExit || car.enterExit->CanExit()));
    if (doorButton) {
        CarPart* door = car.behaviour ? car.behaviour->Get(CarPartType::DOOR_FL) : nullptr;
        ShowIfChanged(doorButton->gameObject(), door != nullptr);
        // Greyed out during the swing, when Toggle would ignore the press anyway.
        if (door) doorButton->SetInteractable(!door->IsMoving());
    }
    if (gearText) gearText->SetText(car.controller ? car.controller->gearText() : "N");
    UpdateDamage(car);
    const bool ownDoors =
        showOwnDoorButtons && car.controller && car.controller->speed() < kOwnDoorButtonsKmh;
    // Acts only when the wanted state differs from the shown one: slowing from 5 to 4.9 km/h shows
    // the buttons once, and reaching 5 again hides them.
    if (ownDoors != ownDoorsShown_) ownDoors ? ShowOwnDoorButtons(car) : HideOwnDoorButtons();
    const bool sirenActive = car.siren && car.siren->activeInHierarchy();
    if (sirenActive != isSirenActive) {
        isSirenActive = sirenActive;
        ShowIfChanged(sirenButton.Get(), isSirenActive);
        if (sirenToggle && car.siren) sirenToggle->SetIsOnWithoutNotify(car.siren->activeSelf());
    }
    // The cast drops the fraction, so 59.9 reads 59; with no controller the dial reads 0.
    if (speedText)
        speedText->SetText(
            std::to_string(car.controller ? static_cast<int>(car.controller->speed()) : 0));
    if (odometerText) {
        // Tenths of a kilometre, so a first drive of a few hundred metres shows on the dial.
        const double km = odometer ? std::floor(odometer->PassedDistance() * 10.0) / 10.0 : 0.0;
        // The value is already floored to tenths, so formatting cannot round it up: 12.37 gives
        // floor(123.7) / 10 = 12.3, shown as 00012.3.
        odometerText->SetText(engine::Format("{0:00000.0}", km));
    }
}

void CarCanvas::OnExitCarButtonPressed() {
    CarManager::Car car = Current();
    // The button only announces the exit and leaves the rest to the event's listeners; a press
    // when the player is no longer in the car does nothing.
    if (car.enterExit && car.enterExit->isPlayerIn)
        GlobalEvents::OnPlayerInCarStateChanged(false, car.enterExit.Get());
}

void CarCanvas::OnDoorButtonPressed() {
    CarManager::Car car = Current();
    if (CarPart* door = car.behaviour ? car.behaviour->Get(CarPartType::DOOR_FL) : nullptr)
        door->Toggle();
}

std::string CarCanvas::DamageText(const engine::VehicleController& car) {
    const engine::Component* manager = TextLookup::FindManager();
    // Falls back to the English wording when the lookup finds no text for the key.
    auto text = [&](const char* key, const char* english) {
        return TextLookup::Find(manager, key).value_or(english);
    };
    // Adding 0.5 before the cast rounds to the nearest whole percent: 39.6 becomes 40.1 and shows
    // 40, while 39.4 becomes 39.9 and shows 39.
    const int damage =
        static_cast<int>(car.damage().damage() / engine::VehicleDamage::kMaxDamage * 100.0f + 0.5f);
    const int power = static_cast<int>(car.damage().powerFactor() * 100.0f + 0.5f);
    return engine::Format(text("hud_damage", "Damage {0}%"), damage) + " \u00b7 " +
           engine::Format(text("hud_engine_power", "engine power {0}%"), power);
}

void CarCanvas::UpdateDamage(const CarManager::Car& car) {
    const bool damaged = car.controller && car.controller->damage().useDamage &&
                         !car.controller->damage().repaired();
    ShowIfChanged(damageIndicator.Get(), damaged);
    if (!damaged) {
        // Forgets the last worded value, so damage after a repair is written again even if it
        // equals the earlier figure.
        shownDamage_ = -1;
        return;
    }
    // Worded again only when the damage changes (the lookup searches the scene).
    const float damage = car.controller->damage().damage();
    if (damageText && damage != shownDamage_) damageText->SetText(DamageText(*car.controller));
    shownDamage_ = damage;
    // The bar is refreshed on every damaged frame, unlike the text, and clamped to the 0 to 1
    // range of a fill amount.
    if (damageBar)
        damageBar->fillAmount = engine::Mathf::Clamp01(car.controller->damage().damage() /
                                                       engine::VehicleDamage::kMaxDamage);
}

void CarCanvas::OnChangeCameraButtonPressed() {
    if (camera) camera->NextMode();
}

void CarCanvas::OnDrag(engine::Vector2 delta) {
    if (camera) camera->OnDrag(delta);
}

void CarCanvas::Forward(const std::string& operation, bool on) {
    // A linked game controller takes over completely: the car's signals are not touched here, so
    // the handler must apply the change itself.
    if (gameControllerOperation) {
        gameControllerOperation(operation, on);
        return;
    }
    CarManager::Car car = Current();
    if (!car.controller) return;
    engine::VehicleSignals& s = car.controller->signals();
    using engine::Indicators;
    // Names are compared exactly and an unknown one does nothing. Switching off any of the three
    // indicator operations sets Off, whichever indicator was running.
    if (operation == "OnRightBlinkerEnabled")
        s.SetIndicators(on ? Indicators::Right : Indicators::Off);
    else if (operation == "OnLeftBlinkerEnabled")
        s.SetIndicators(on ? Indicators::Left : Indicators::Off);
    else if (operation == "OnEmergencyEnabled")
        s.SetIndicators(on ? Indicators::All : Indicators::Off);
    else if (operation == "OnLightsEnabled")
        s.highBeamHeadlightsOn = on;
    else if (operation == "OnHornEnabled")
        s.hornOn = on;
    else if (operation == "OnSirenEnabled" && car.siren)
        car.siren->SetActive(on);
}

// Each of these handlers passes its own name as the operation, so renaming one means changing its
// branch in Forward and whatever the game controller expects.
void CarCanvas::OnRightBlinkerEnabled(bool on) {
    Forward("OnRightBlinkerEnabled", on);
}
void CarCanvas::OnLeftBlinkerEnabled(bool on) {
    Forward("OnLeftBlinkerEnabled", on);
}
void CarCanvas::OnLightsEnabled(bool on) {
    Forward("OnLightsEnabled", on);
}
void CarCanvas::OnEmergencyEnabled(bool on) {
    Forward("OnEmergencyEnabled", on);
}
void CarCanvas::OnHornEnabled(bool on) {
    Forward("OnHornEnabled", on);
}
void CarCanvas::OnSirenEnabled(bool on) {
    Forward("OnSirenEnabled", on);
}

}  // namespace game
