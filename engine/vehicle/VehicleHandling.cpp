/*
 * Turns handling data into engine torque and judges whether a set of values can be used. Evaluate
 * walks the curve's points in stored order and so relies on them rising in rpm; FromPeak builds
 * such a list from three numbers. Check hands one Checker through the body, gearbox, curve and
 * wheel values in turn. The first failure sticks: later tests are skipped, and its field and
 * message stay in the caller's strings.
 */
#include "engine/vehicle/VehicleHandling.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TorqueCurve::Evaluate(float rpm) const {
    if (points.empty()) return 0.0f;
    if (rpm <= points.front().rpm) return points.front().torque;
    for (size_t i = 1; i < points.size(); ++i) {
        const TorquePoint& a = points[i - 1];
        const TorquePoint& b = points[i];
        if (rpm <= b.rpm) {
            if (b.rpm <= a.rpm) return b.torque;  // duplicate points in data
            // Here rpm lies between the two points. With 132 at 800 rpm and 198 at 2652.5 rpm,
            // 1726.25 rpm is halfway and gives 165.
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
    // Swapping reversed limits keeps the points in rising order, which Evaluate needs.
    if (maxRpm < idleRpm) std::swap(maxRpm, idleRpm);
    float peakRpm = Mathf::Lerp(idleRpm, maxRpm, 0.65f);
    // A peak of 220 between 800 and 6500 rpm gives 132 at 800, 198 at 2652.5, 220 at 4505 and 165
    // at 6500.
    return TorqueCurve{{{idleRpm, peakTorque * 0.6f},
                        {Mathf::Lerp(idleRpm, peakRpm, 0.5f), peakTorque * 0.9f},
                        {peakRpm, peakTorque},
                        {maxRpm, peakTorque * 0.75f}}};
}

namespace {

// Holds references to the caller's strings, so a failure is reported the moment it is found. Each
// test returns the checker, which lets calls be chained.
struct Checker {
    std::string& field;
    std::string& why;
    bool ok = true;

    Checker& Above(const char* name, float v, float limit, const char* what = nullptr) {
        // Written as "not above" rather than "at or below" so that NaN, which fails every
        // comparison, is refused too.
        if (ok && !(v > limit)) Fail(name, what ? what : "must be above " + Number(limit), v);
        return *this;
    }
    Checker& AtLeast(const char* name, float v, float limit) {
        if (ok && !(v >= limit)) Fail(name, "must not be below " + Number(limit), v);
        return *this;
    }
    Checker& Fail(const std::string& name, const std::string& message, float v) {
        field = name;
        why = message + " (is " + Number(v) + ")";
        ok = false;
        return *this;
    }
    static std::string Number(float v) {
        std::string s = std::to_string(v);
        // Trims only while a decimal point remains: "0.500000" becomes "0.5", and "10.000000"
        // becomes "10" with its own zero kept.
        while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
            bool dot = s.back() == '.';
            s.pop_back();
            if (dot) break;
        }
        return s;
    }
};

void CheckWheels(Checker& c, const char* axle, const WheelSetup& w) {
    // The axle name becomes a prefix, so a bad value is reported as, say, "front.radius".
    const std::string a = axle;
    if (!c.ok) return;
    auto name = [&](const char* f) { return a + "." + f; };
    std::string radius = name("radius"), travel = name("suspensionDistance"),
                spring = name("spring"), damper = name("damper"), grip = name("friction");
    c.Above(radius.c_str(), w.radius, 0)
        .Above(travel.c_str(), w.suspensionDistance, 0)
        .AtLeast(spring.c_str(), w.spring, 0)
        .AtLeast(damper.c_str(), w.damper, 0)
        .AtLeast(grip.c_str(), w.friction, 0);
}

}  // namespace

// Both strings are written only on failure; when the result is true they keep what the caller had
// in them.
bool VehicleHandling::Check(std::string& field, std::string& why) const {
    Checker c{field, why};
    c.Above("mass", mass, 0, "a car needs a mass above 0");
    if (c.ok && gears.empty()) {
        field = "gears";
        why = "a car needs at least one forward gear";
        return false;
    }
    for (size_t i = 0; c.ok && i < gears.size(); ++i) {
        std::string name = "gears[" + std::to_string(i) + "]";
        c.Above(name.c_str(), gears[i], 0, "a gear ratio must be above 0");
    }
    c.Above("reverseGear", reverseGear, 0, "the reverse ratio must be above 0")
        .Above("finalDrive", finalDrive, 0, "the final drive must be above 0")
        .Above("drivetrainEfficiency", drivetrainEfficiency, 0)
        .Above("idleRpm", idleRpm, 0)
        .Above("maxRpm", maxRpm, idleRpm, "must be above idleRpm")
        .AtLeast("topSpeed", topSpeed, 0)
        .AtLeast("brakeTorque", brakeTorque, 0)
        .AtLeast("handbrakeTorque", handbrakeTorque, 0)
        .AtLeast("steerAngle", steerAngle, 0)
        .AtLeast("highSpeedSteer", highSpeedSteer, 0)
        .AtLeast("steerSpeed", steerSpeed, 0)
        .AtLeast("shiftTime", shiftTime, 0);
    // An empty curve has nothing to test here and passes; Evaluate then returns 0 at any rpm.
    for (size_t i = 0; c.ok && i < torqueCurve.points.size(); ++i) {
        std::string base = "torqueCurve.points[" + std::to_string(i) + "]";
        std::string rpm = base + ".rpm", torque = base + ".torque";
        c.AtLeast(rpm.c_str(), torqueCurve.points[i].rpm, 0)
            .AtLeast(torque.c_str(), torqueCurve.points[i].torque, 0);
    }
    CheckWheels(c, "front", front);
    CheckWheels(c, "rear", rear);
    if (c.ok)
        for (int axis = 0; axis < 3; ++axis)
            if (!(bodyHalfExtents[axis] > 0)) {
                field = "bodyHalfExtents";
                why = "every half extent must be above 0";
                return false;
            }
    return c.ok;
}

}  // namespace engine
