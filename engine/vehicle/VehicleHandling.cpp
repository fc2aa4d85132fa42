#include "engine/vehicle/VehicleHandling.h"

#include <algorithm>

namespace engine {

float TorqueCurve::Evaluate(float rpm) const {
    if (points.empty()) return 0.0f;
    if (rpm <= points.front().rpm) return points.front().torque;
    for (size_t i = 1; i < points.size(); ++i) {
        const TorquePoint& a = points[i - 1];
        const TorquePoint& b = points[i];
        if (rpm <= b.rpm) {
            if (b.rpm <= a.rpm) return b.torque;  // duplicate points in data
            return Mathf::LerpUnclamped(a.torque, b.torque, (rpm - a.rpm) / (b.rpm - a.rpm));
        }
    }
    return points.back().torque;
}

float TorqueCurve::PeakTorque() const {
    float peak = 0.0f;
    for (const TorquePoint& p : points) peak = std::max(peak, p.torque);
    return peak;
}

TorqueCurve TorqueCurve::FromPeak(float peakTorque, float idleRpm, float maxRpm) {
    if (maxRpm < idleRpm) std::swap(maxRpm, idleRpm);
    float peakRpm = Mathf::Lerp(idleRpm, maxRpm, 0.65f);
    return TorqueCurve{{{idleRpm, peakTorque * 0.6f},
                        {Mathf::Lerp(idleRpm, peakRpm, 0.5f), peakTorque * 0.9f},
                        {peakRpm, peakTorque},
                        {maxRpm, peakTorque * 0.75f}}};
}

}  // namespace engine
