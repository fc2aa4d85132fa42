/*
 * Takes the current car into the workshop, lets the player try options at a price, and puts
 * everything back when he leaves. EnterService saves the state it changes, such as driver control
 * and the walking player, and ExitService restores it, so the two must stay mirrored. In between,
 * applyCost_ links the steps: choosing a category or an option sets it, and ApplyChanges or
 * OnCarRepairPressed pays it. A negative value means there is nothing to pay.
 */
#include "game/service/CarService.h"

#include <limits>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/service/ServiceWorld.h"
#include "game/service/TuningController.h"
#ifdef CD_HAVE_ENGINE_PHYSICS
#include "engine/physics/Rigidbody.h"
#endif
#ifdef CD_HAVE_ENGINE_VEHICLE
#include "engine/vehicle/VehicleController.h"
#endif

namespace game {

void CarService::Awake() {
    ServiceStation::Awake();
    if (camTransform) camTransform->gameObject()->SetActive(false);
}

engine::GameObject* CarService::CarObject() const {
    // The tuning controller may sit below the car's root; the body is the root.
    return car() ? car()->transform()->root()->gameObject() : nullptr;
}

// The wallet is looked up on first need and then kept; a failed search is repeated at the next
// call.
PlayerMoney* CarService::Money() {
    if (!money) money = engine::Ref<PlayerMoney>(engine::FindFirstObjectOfType<PlayerMoney>(true));
    return money.Get();
}

void CarService::EnterService() {
    // A second entry would save the already changed control flag and impact threshold as the
    // originals, and leaving would then restore the wrong values.
    if (InService()) return;
    TuningController* tuned = ServiceWorld::CurrentTuning();
    if (!tuned) {
        engine::Log::Warning("CarService : no current car to service");
        return;
    }
    engine::GameObject* carObject = ServiceWorld::currentCar();
    if (carPlace) {
        carObject->transform()->SetPositionAndRotation(carPlace->position(), carPlace->rotation());
#ifdef CD_HAVE_ENGINE_PHYSICS
        if (auto* body = carObject->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
#endif
    }
#ifdef CD_HAVE_ENGINE_VEHICLE
    // The car stays on the lift while in service: the driver's keys must not roll it off.
    if (auto* vc = carObject->GetComponentInChildren<engine::VehicleController>(true)) {
        liftedCar_ = engine::Ref<engine::VehicleController>(vc);
        // Both old values are read before they are overwritten, for ExitService to put back.
        couldControl_ = vc->canControl;
        vc->canControl = false;
        // Stopping the car dead on the lift is no crash: no impact counts while in service.
        impactThreshold_ = vc->handling.impactThreshold;
        vc->handling.impactThreshold = std::numeric_limits<float>::infinity();
    }
#endif
    if (ServiceWorld::serviceLighting) ServiceWorld::serviceLighting(true);
    engine::GameObject* walker =
        ServiceWorld::walkingPlayer ? ServiceWorld::walkingPlayer() : nullptr;
    walker_ = engine::Ref<engine::GameObject>(walker);
    // activeSelf is read before the walker is hidden; reading it afterwards would always give
    // false.
    walkerWasActive_ = walker && walker->activeSelf();
    if (walker) walker->SetActive(false);
    if (camTransform) camTransform->gameObject()->SetActive(true);

    BeginService(tuned);
    float damage = 0;
    carNeedsRepair_ = ServiceWorld::NeedsRepair(*carObject, damage);
    // A damaged car opens on the repair category if there is one, otherwise on the default.
    OnServiceCategoryChanged(carNeedsRepair_ && repairCategory ? repairCategory.Get()
                                                               : defaultCategory());
    // The camera begins at the default category's place, even when the repair category was opened.
    if (camTransform && defaultCategory() && defaultCategory()->cameraPos)
        camTransform->SetPositionAndRotation(defaultCategory()->cameraPos->position(),
                                             defaultCategory()->cameraPos->rotation());
    CloseOpenedParts();
    if (door && door->IsOpened()) door->Interact();
    ServiceWorld::Send("enter_car_service");
}

void CarService::ExitService() {
    if (!InService()) return;
    if (ServiceWorld::serviceLighting) ServiceWorld::serviceLighting(false);
    // Give the walking player back the state he had: hidden when the car was driven in.
    if (walker_) walker_->SetActive(walkerWasActive_);
    walker_ = {};
    if (camTransform) camTransform->gameObject()->SetActive(false);
#ifdef CD_HAVE_ENGINE_VEHICLE
    if (liftedCar_) {
        liftedCar_->canControl = couldControl_;
        liftedCar_->handling.impactThreshold = impactThreshold_;
    }
    // Dropping the reference keeps a later visit from restoring values that belong to this car.
    liftedCar_ = {};
#endif
    EndService();
    applyCost_ = APPLY_COST_UNDEFINED;
    SetDoorOpened(true);
}

void CarService::OnServiceCategoryChanged(CarServiceCategory* category) {
    if (category && category->ui) category->ui->UpdateUI();
    ShowCategory(category);
    // The price of whatever was chosen before lapses with the change of category. Only the repair
    // category sets a new one here, and only for a car that needs it; without a config the maximum
    // repair cost is taken as 0.
    applyCost_ = APPLY_COST_UNDEFINED;
    float damage = 0;
    if (category && category == repairCategory.Get() && car() &&
        ServiceWorld::NeedsRepair(*CarObject(), damage)) {
        const TuningConfig* config = car()->config();
        applyCost_ = ServiceOptions::RepairCost(damage, config ? config->maxRepairCost : 0);
    }
}

void CarService::OnExitCategory() {
    OnServiceCategoryChanged(defaultCategory());
    if (defaultCategory() && defaultCategory()->ui) defaultCategory()->ui->UpdateUI();
}

void CarService::ApplyChanges() {
    if (!InService()) return;
    // A negative cost skips Pay altogether. When payment fails, the price stays and nothing is
    // saved, so the player can try again.
    if (applyCost_ < 0 || Pay(applyCost_)) {
        applyCost_ = APPLY_COST_UNDEFINED;
        if (car()) car()->Save();
        onChangesApplied.Invoke();
    }
    if (activeCategory() && activeCategory()->ui) activeCategory()->ui->UpdateUI();
}

bool CarService::Pay(int amount) {
    if (PlayerMoney* wallet = Money())
        return wallet->GetMoney(amount);  // opens the shop when short
    // Without a wallet, a cost of zero or less still goes through, while a positive one opens the
    // shop, if that hook is set, and is refused.
    if (amount <= 0) return true;
    if (PlayerMoney::showMoneyShop) PlayerMoney::showMoneyShop();
    return false;
}

void CarService::OnCarRepairPressed() {
    if (!InService()) return;
    // Returns before the repair when payment fails, leaving both the damage and the price as they
    // were.
    if (applyCost_ >= 0 && !Pay(applyCost_)) return;
    applyCost_ = APPLY_COST_UNDEFINED;
    carNeedsRepair_ = false;
    if (car()) ServiceWorld::Repair(*CarObject());
    // Goes back to the default category once the repair is done, which also redraws its panel.
    OnExitCategory();
}

void CarService::SetDoorOpened(bool opened) {
    // Interact flips the door, so it is called only when the state differs from the one wanted; an
    // unconditional call could close an open door.
    if (door && door->IsOpened() != opened) door->Interact();
}

// A missing car, config or option leaves no price, not a price of 0.
void CarService::PriceOf(ServiceSlot slot, int index) {
    const TuningConfig* config = car() ? car()->config() : nullptr;
    const BaseConfig* option = config ? ServiceOptions::OptionFor(*config, slot, index) : nullptr;
    applyCost_ = option ? option->price : APPLY_COST_UNDEFINED;
}

// Here and in the setters below, the base class applies the option first and the price is looked
// up afterwards.
void CarService::SetEngine(int level) {
    TuningBehaviour::SetEngine(level), PriceOf(ServiceSlot::Engine, level);
}
void CarService::SetSuspension(int level) {
    TuningBehaviour::SetSuspension(level), PriceOf(ServiceSlot::Suspension, level);
}
void CarService::SetBrakes(int level) {
    TuningBehaviour::SetBrakes(level), PriceOf(ServiceSlot::Brakes, level);
}
void CarService::SetChasisColor(int index) {
    TuningBehaviour::SetChasisColor(index), PriceOf(ServiceSlot::ChasisColor, index);
}
// The fraction is continuous and cannot serve as an index, so every tint costs the same: the price
// of entry 0.
void CarService::SetGlassTint(float fraction) {
    TuningBehaviour::SetGlassTint(fraction), PriceOf(ServiceSlot::GlassTint, 0);
}
void CarService::SetWheel(int index) {
    TuningBehaviour::SetWheel(index), PriceOf(ServiceSlot::Wheel, index);
}
void CarService::SetWheelColor(int index) {
    TuningBehaviour::SetWheelColor(index), PriceOf(ServiceSlot::WheelColor, index);
}
void CarService::SetFrontClirrens(float fraction) {
    TuningBehaviour::SetFrontClirrens(fraction), PriceOf(ServiceSlot::Clirrens, 0);
}
// Front and rear share one slot and its entry 0, so adjusting either end sets the same price, and
// adjusting both does not add up.
void CarService::SetRearClirrens(float fraction) {
    TuningBehaviour::SetRearClirrens(fraction), PriceOf(ServiceSlot::Clirrens, 0);
}
// The text has no influence on the price, which is that of entry 0.
void CarService::SetCarNumber(const std::string& text) {
    TuningBehaviour::SetCarNumber(text), PriceOf(ServiceSlot::Number, 0);
}
void CarService::SetDoors(int index) {
    TuningBehaviour::SetDoors(index), PriceOf(ServiceSlot::Doors, index);
}

}  // namespace game
