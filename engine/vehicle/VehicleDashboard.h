#pragma once
// The in-car controls of the car it is bound to: the read-outs (speed, rpm, gear text, fuel
// hook) and the on-screen pedals, steering arrows, handbrake and gear shift that scene controls
// bind to (a held button reports 1 / 0 or true / false). The player's input adds these to its
// keys and sticks, so the car has one driver whatever the device. Show / Hide switch the
// dashboard's object, with the controls under it, on and off; hiding lets go of every control.
#include <functional>
#include <string>

#include "engine/runtime/Component.h"

namespace engine {

class VehicleController;

class VehicleDashboard : public Component {
public:
    std::string TypeName() const override { return "VehicleDashboard"; }

    void Show();
    void Hide();
    bool visible() const { return visible_; }
    void Bind(VehicleController* car) { car_.Reset(car); }
    VehicleController* car() const { return car_.Get(); }

    float speed() const;  // km/h
    float rpm() const;
    float speedFraction() const;  // of top speed, 0..1 (0 without a top speed)
    float rpmFraction() const;    // of max rpm, 0..1 (0 without a max rpm)
    std::string gearText() const;
    // The fuel gauge reads the tank through this hook (0..1); -1 when none is set.
    std::function<float()> fuelSource;
    float fuel() const;

    // --- on-screen controls (bindable)
    void ThrottleInput(float value);
    void BrakeInput(float value);
    void SteerLeft(bool held);
    void SteerRight(bool held);
    void HandbrakeInput(bool held);
    void ShiftUp();  // on the bound car
    void ShiftDown();
    void Release();  // lets go of every control

    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return (steerRight_ ? 1.0f : 0.0f) - (steerLeft_ ? 1.0f : 0.0f); }
    float handbrake() const { return handbrake_ ? 1.0f : 0.0f; }
    bool anyControlHeld() const {
        return throttle_ > 0 || brake_ > 0 || steerLeft_ || steerRight_ || handbrake_;
    }

    void OnDisable() override { Release(); }

private:
    Ref<VehicleController> car_;
    bool visible_ = false;
    float throttle_ = 0, brake_ = 0;
    bool steerLeft_ = false, steerRight_ = false, handbrake_ = false;
};

}  // namespace engine
