#pragma once
// Engine and gearbox of one car, free of physics: turns throttle and the driven wheels' speed
// into engine rpm, a gear and a drive torque at the wheels.
#include <string>

#include "engine/vehicle/VehicleHandling.h"

namespace engine {

class Drivetrain {
public:
    static constexpr int kReverse = -1;
    static constexpr int kNeutral = 0;

    void Configure(const VehicleHandling* handling) { handling_ = handling; }

    // One fixed step. wheelRpm is the driven wheels' mean rpm (signed: negative rolling back).
    // Returns the total drive torque at the wheels, N·m (negative drives backward).
    // With the driven wheels off the ground the automatic holds its gear: spinning down in
    // the air must not leave the car in first when it lands at speed.
    float Step(float dt, float throttle, float wheelRpm, bool engineRunning, bool automatic,
               bool wheelsGrounded = true);

    int gear() const { return gear_; }
    // Shifts at once (the shift time still cuts the drive); clamps to the gears that exist.
    void SetGear(int gear);
    void ShiftUp() { SetGear(gear_ + 1); }
    void ShiftDown() { SetGear(gear_ - 1); }
    bool changingGear() const { return shiftTimer_ > 0.0f; }
    std::string gearText() const;

    float rpm() const { return rpm_; }
    float maxRpm() const { return handling_ ? handling_->maxRpm : 0.0f; }
    float normalizedRpm() const;  // 0 at standstill .. 1 at the limiter
    // Combined ratio of the current gear and final drive (0 in neutral).
    float Ratio() const;

private:
    // The automatic's choice for the current wheel speed: skips gears on the way up (a rolling
    // start at speed) and never shifts down into a gear that would pass the upshift point.
    int AutomaticGear(float wheelRpm) const;
    float RatioOf(int gear) const;

    const VehicleHandling* handling_ = nullptr;
    int gear_ = 1;
    float rpm_ = 0.0f;
    float shiftTimer_ = 0.0f;
};

}  // namespace engine
