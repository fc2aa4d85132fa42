/*
 * Hands one set of controls to the car on the same object, whoever drives: inputs and gear shift
 * first, then the signals that differ, and last the record of controls and driver that onDriven
 * listeners can rely on.
 */
#include "engine/vehicle/VehicleDriver.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

VehicleDriver* VehicleDriver::Of(VehicleController& car) {
    if (auto* d = car.GetComponent<VehicleDriver>()) return d;
    return car.gameObject()->AddComponent<VehicleDriver>();
}

void VehicleDriver::Awake() {
    car_ = GetComponent<VehicleController>();
}

CarControls VehicleDriver::SignalsNow() const {
    CarControls c;
    if (!car_) return c;
    c.horn = car_->signals().hornOn;
    c.lights = car_->signals().lowBeamHeadlightsOn;
    c.indicators = car_->indicators();
    return c;
}

void VehicleDriver::Drive(const CarControls& c, DriverKind who) {
    // Drive may be called before Awake has found the car.
    if (!car_) car_ = GetComponent<VehicleController>();
    if (!car_) return;
    car_->SetInputs(c.throttle, c.brake, c.steer, c.handbrake);
    // Only the sign counts, and each call shifts once: 1 passed in two calls shifts up twice.
    if (c.gear > 0) car_->ShiftUp();
    if (c.gear < 0) car_->ShiftDown();
    ApplySignals(c);
    controls_ = c;
    driver_ = who;
    if (onDriven) onDriven(c, who);
}

void VehicleDriver::Release(DriverKind who) {
    // Starting from the present signals leaves ApplySignals no difference to act on, so letting go
    // keeps horn, lights and indicators as they are.
    CarControls c = SignalsNow();
    Drive(c, who);
}

void VehicleDriver::ApplySignals(const CarControls& c) {
    VehicleSignals& s = car_->signals();
    auto change = [&](Signal what) {
        // A handler replaces the direct write, so until something sets the car's signal, each
        // further Drive with the same controls calls it again.
        if (signalHandler) {
            signalHandler(what, c);
            return;
        }
        switch (what) {
            case Signal::Horn:
                s.hornOn = c.horn;
                break;
            case Signal::Lights:
                s.lowBeamHeadlightsOn = c.lights;
                s.highBeamHeadlightsOn = c.lights;
                break;
            case Signal::Indicators:
                s.SetIndicators(c.indicators);
                break;
        }
    };
    if (c.horn != s.hornOn) change(Signal::Horn);
    if (c.lights != s.lowBeamHeadlightsOn) change(Signal::Lights);
    if (c.indicators != s.indicators()) change(Signal::Indicators);
}

CD_REGISTER_COMPONENT(VehicleDriver) {}

}  // namespace engine
