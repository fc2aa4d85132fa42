#pragma once
// A pump of the gas station: while the player's current car stands in the pump area its tank
// fills in steps of refuelSpeed x 0.3 every 0.3 s until it is full; a full tank raises the
// global refuel event once. Only colliders of the current car count, each one separately, so a
// traffic car or the walking player in the area does nothing and a car reaching in with several
// colliders keeps filling until the last of them has left.
#include <vector>

#include "engine/runtime/Events.h"
#include "game/service/ServiceWorld.h"
#include "game/ui/GUIGroup.h"

namespace engine {
class Collider;
}

namespace game {

class GasStation : public engine::Component {
public:
    std::string TypeName() const override { return "GasStation"; }

    static constexpr float REFUEL_UPDATE_TIME = 0.3f;

    float refuelSpeed = 1;
    engine::Notification<bool> onRefuellingStateChanged;

    bool CarInPlace() const { return carInPlace_; }
    const FuelTank& currentCarGasoline() const { return tank_; }

    // The pump area's report (also bindable from a trigger relay).
    void OnCarInPlace(bool inPlace);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine Refuel();
    bool IsCurrentCar(engine::Collider& other) const;
    void Forget(engine::Collider* collider);

    bool carInPlace_ = false;
    FuelTank tank_;
    engine::RoutineId routine_ = 0;
    std::vector<engine::Ref<engine::Collider>> inside_;
};

// The pump's payment dialog: a panel with a price text and a button; what the button does is
// bound in the scene.
class GasStationPaymentDialog : public GUIGroup {
public:
    std::string TypeName() const override { return "GasStationPaymentDialog"; }

    engine::Ref<engine::Component> priceText;
    engine::Notification<> onClick;

    void OnButtonClick() { onClick.Invoke(); }
    void Attach(GasStation*) {}
};

}  // namespace game
