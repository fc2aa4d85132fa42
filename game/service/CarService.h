#pragma once
// The service building in the city: the player's current car goes onto the lift, a service
// camera takes over, damage is repaired for money and each applied tuning change costs the
// chosen option's price. A payment that fails opens the money shop and charges nothing.
#include "engine/runtime/Events.h"
#include "game/core/PlayerMoney.h"
#include "game/service/ServiceOptions.h"
#include "game/service/ServiceStation.h"
#include "game/ui/InteractiveTransform.h"
#ifdef CD_HAVE_ENGINE_VEHICLE
#include "engine/vehicle/VehicleController.h"
#endif

namespace game {

class CarService : public ServiceStation {
public:
    std::string TypeName() const override { return "CarService"; }

    static constexpr float MAX_DAMAGE_VALUE = ServiceOptions::MAX_DAMAGE_VALUE;
    static constexpr int APPLY_COST_UNDEFINED = -1;

    engine::Ref<InteractiveTransform> door;
    engine::Ref<engine::Transform> carPlace;
    engine::Ref<CarServiceCategory> repairCategory;
    engine::Ref<PlayerMoney> money;

    int ApplyCost() const { return applyCost_; }
    bool CarNeedsRepair() const { return carNeedsRepair_; }

    void Awake() override;

    void EnterService();
    void ExitService() override;
    void ApplyChanges() override;
    void OnCarRepairPressed() override;
    void OnExitCategory() override;
    void SetDoorOpened(bool opened);
    void OnServiceCategoryChanged(CarServiceCategory* category) override;

    void SetEngine(int level) override;
    void SetSuspension(int level) override;
    void SetBrakes(int level) override;
    void SetChasisColor(int index) override;
    void SetGlassTint(float fraction) override;
    void SetWheel(int index) override;
    void SetWheelColor(int index) override;
    void SetFrontClirrens(float fraction) override;
    void SetRearClirrens(float fraction) override;
    void SetCarNumber(const std::string& text) override;
    void SetDoors(int index) override;

private:
    void PriceOf(ServiceSlot slot, int index);
    PlayerMoney* Money();
    engine::GameObject* CarObject() const;
    bool Pay(int amount);

    int applyCost_ = APPLY_COST_UNDEFINED;
    bool carNeedsRepair_ = false;
    bool walkerWasActive_ = false;  // the walking player's state on entry, given back on exit
    engine::Ref<engine::GameObject> walker_;
    // The car's body, held still on the lift while in service.
#ifdef CD_HAVE_ENGINE_VEHICLE
    engine::Ref<engine::VehicleController> liftedCar_;
    bool couldControl_ = true;
    float impactThreshold_ = 0;
#endif
};

}  // namespace game
