#pragma once
// The dashboard read-outs of the car it is bound to: speed, rpm, gear text and a fuel hook.
// Shown and hidden by the enter/exit logic; values read 0 when unbound.
#include <functional>
#include <string>

#include "engine/runtime/Component.h"

namespace engine {

class VehicleController;

class VehicleDashboard : public Component {
public:
    std::string TypeName() const override { return "VehicleDashboard"; }

    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool visible() const { return visible_; }
    void Bind(VehicleController* car) { car_.Reset(car); }
    VehicleController* car() const { return car_.Get(); }

    float speed() const;          // km/h
    float rpm() const;
    float speedFraction() const;  // of top speed, 0..1 (0 without a top speed)
    float rpmFraction() const;    // of max rpm, 0..1 (0 without a max rpm)
    std::string gearText() const;
    // The fuel gauge reads the tank through this hook (0..1); -1 when none is set.
    std::function<float()> fuelSource;
    float fuel() const;

private:
    Ref<VehicleController> car_;
    bool visible_ = false;
};

}  // namespace engine
