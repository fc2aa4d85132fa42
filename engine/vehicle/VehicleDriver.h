#pragma once
// The one way into a car's controller: every source of driving hands a CarControls to Drive.
// Pedals, wheel and handbrake are applied every call; a gear shift when one is asked for; horn,
// lights and indicators only when they differ from what the car shows, so that on-screen
// toggles and a driver never fight over them.
//
// The player's car routes signal changes through `signalHandler` (the game sounds the horn
// and tells the other players); without one the car's own signals are set. `onDriven`, when
// set, sees every record applied (a recorder for replays or the network copy). Neither
// allocates per frame.
#include <functional>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/vehicle/CarControls.h"

namespace engine {

class VehicleController;

class VehicleDriver : public Component {
public:
    std::string TypeName() const override { return "VehicleDriver"; }

    // The driver of the car `car` sits on, added when it has none yet.
    static VehicleDriver* Of(VehicleController& car);

    void Drive(const CarControls& controls, DriverKind who);
    // Lets go of the car: pedals and wheel released, signals left as they are.
    void Release(DriverKind who);

    const CarControls& controls() const { return controls_; }
    DriverKind driver() const { return driver_; }
    // The car's signals as a record, the base a source edits when it only toggles some of them.
    CarControls SignalsNow() const;

    enum class Signal { Horn, Lights, Indicators };
    std::function<void(Signal, const CarControls&)> signalHandler;
    std::function<void(const CarControls&, DriverKind)> onDriven;

    void Awake() override;

private:
    void ApplySignals(const CarControls& c);

    VehicleController* car_ = nullptr;
    CarControls controls_;
    DriverKind driver_ = DriverKind::None;
};

}  // namespace engine
