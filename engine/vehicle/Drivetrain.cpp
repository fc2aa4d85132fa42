/*
 * Simulates an engine and gearbox one step at a time. Step runs down the shift timer, moves the
 * rpm toward what the wheels or the throttle call for, lets the automatic pick a gear and returns
 * the wheel torque. SetGear starts the timer on a real change, so manual and automatic shifts cut
 * the drive alike. Only a pointer to the handling is kept, so the record must outlive its use
 * here.
 */
#include "engine/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Drivetrain::SetGear(int gear) {
    int top = handling_ ? static_cast<int>(handling_->gears.size()) : 0;
    // Without a handling the top gear is 0, leaving only reverse and neutral.
    gear = Mathf::Clamp(gear, kReverse, top);
    if (gear == gear_) return;
    gear_ = gear;
    shiftTimer_ = handling_ ? handling_->shiftTime : 0.0f;
}

std::string Drivetrain::gearText() const {
    if (gear_ == kReverse) return "R";
    if (gear_ == kNeutral) return "N";
    return std::to_string(gear_);
}

float Drivetrain::RatioOf(int gear) const {
    if (!handling_ || gear == kNeutral) return 0.0f;
    int top = static_cast<int>(handling_->gears.size());
    if (gear > top) return 0.0f;
    float g =
        gear == kReverse ? handling_->reverseGear : handling_->gears[static_cast<size_t>(gear - 1)];
    return g * handling_->finalDrive;
}

float Drivetrain::Ratio() const {
    return RatioOf(gear_);
}

int Drivetrain::AutomaticGear(float wheelRpm) const {
    const VehicleHandling& h = *handling_;
    int top = static_cast<int>(h.gears.size());
    // Shift points inside the rev range, whatever the data says.
    float upRpm = std::min(h.shiftUpRpm, h.maxRpm * 0.97f);
    // With maxRpm 7000 the upshift point is at most 6790 and the downshift point at most 4074; the
    // gap stops the gearbox hunting between two gears.
    float downRpm = std::min(h.shiftDownRpm, upRpm * 0.6f);
    float wheel = std::fabs(wheelRpm);
    if (rpm_ > upRpm && gear_ < top) {
        int g = gear_ + 1;
        while (g < top && wheel * RatioOf(g) > upRpm) ++g;
        return g;
    }
    // The 0.9 margin keeps the lower gear from landing right at the upshift point.
    if (rpm_ < downRpm && gear_ > 1 && wheel * RatioOf(gear_ - 1) < upRpm * 0.9f) return gear_ - 1;
    return gear_;
}

float Drivetrain::normalizedRpm() const {
    float m = maxRpm();
    return m > 0.0f ? Mathf::Clamp01(rpm_ / m) : 0.0f;
}

float Drivetrain::Step(float dt, float throttle, float wheelRpm, bool engineRunning, bool automatic,
                       bool wheelsGrounded) {
    if (!handling_) return 0.0f;
    const VehicleHandling& h = *handling_;
    throttle = Mathf::Clamp01(throttle);
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);

    if (!engineRunning) {
        rpm_ = Mathf::MoveTowards(rpm_, 0.0f, h.maxRpm * dt);
        return 0.0f;
    }

    // Wheels drive the engine in gear; in neutral it revs freely with the throttle.
    float ratio = Ratio();
    float target =
        ratio != 0.0f ? std::fabs(wheelRpm) * ratio : Mathf::Lerp(h.idleRpm, h.maxRpm, throttle);
    // Judged on the rpm the wheels demand, not the smoothed rpm_, which lags behind it.
    bool overRevving = ratio != 0.0f && target >= h.maxRpm;
    target = Mathf::Clamp(target, h.idleRpm, std::max(h.idleRpm, h.maxRpm));
    rpm_ = Mathf::Lerp(rpm_, target, dt * 12.0f);

    if (automatic && wheelsGrounded && !changingGear() && gear_ >= 1)
        SetGear(AutomaticGear(wheelRpm));

    // A shift started just above already counts when shiftTime is above zero, so the drive stops
    // in this same step.
    if (changingGear() || ratio == 0.0f || overRevving) return 0.0f;
    float torque = h.torqueCurve.Evaluate(rpm_) * throttle * ratio * h.drivetrainEfficiency;
    return gear_ == kReverse ? -torque : torque;
}

}  // namespace engine
