#pragma once
// A car's handling as data, so cars feel distinct without code: engine, gearbox, brakes,
// steering, suspension, anti-roll and the stability aids arcade driving needs.
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

struct TorquePoint {
    float rpm = 0;
    float torque = 0;  // N·m at the crankshaft
};

// Engine torque over rpm, linear between points, flat beyond the ends.
struct TorqueCurve {
    std::vector<TorquePoint> points;

    float Evaluate(float rpm) const;
    float PeakTorque() const;
    // A typical petrol curve: 60 % at idle, peak at 65 % of max rpm, 75 % at the limiter.
    static TorqueCurve FromPeak(float peakTorque, float idleRpm, float maxRpm);
};

// One axle's wheels.
struct WheelSetup {
    float radius = 0.34f;
    float suspensionDistance = 0.2f;  // travel, m
    float spring = 35000.0f;          // N/m
    float damper = 4500.0f;           // N·s/m
    float targetPosition =
        0.5f;               // rest point within the travel, 0 fully extended .. 1 fully compressed
    float camber = 0.0f;    // degrees, shown on the wheel pose
    float friction = 1.6f;  // tyre grip coefficient
};

enum class DriveType { Rear, Front, All };

struct VehicleHandling {
    std::string name = "car";

    // Body
    float mass = 1300.0f;
    Vector3 centerOfMass{0.0f, -0.25f, 0.0f};  // relative to the body box centre
    Vector3 bodyHalfExtents{0.85f, 0.45f, 2.1f};
    float wheelBase = 2.6f;
    float trackWidth = 1.55f;
    float wheelMountHeight = -0.2f;  // wheel connection, relative to the box centre

    // Engine and gearbox
    TorqueCurve torqueCurve = TorqueCurve::FromPeak(220.0f, 800.0f, 6500.0f);
    float idleRpm = 800.0f;
    float maxRpm = 6500.0f;
    std::vector<float> gears{3.4f, 2.1f, 1.5f, 1.15f, 0.9f};
    float reverseGear = 3.3f;
    float finalDrive = 3.7f;
    float drivetrainEfficiency = 0.9f;
    float shiftUpRpm = 6000.0f;
    float shiftDownRpm = 2600.0f;
    float shiftTime = 0.2f;
    DriveType drive = DriveType::Front;
    float topSpeed = 170.0f;  // km/h; 0 or less: no limit but the rev limiter

    // Brakes (per wheel, N·m at full pedal; front wheels take a little more). About 800 N·m a
    // wheel stops a 1.3 t car from 60 km/h in some 2 s.
    float brakeTorque = 800.0f;
    float handbrakeTorque = 4000.0f;

    // Steering: full lock at standstill narrowing to highSpeedSteerAngle at highSpeedSteer km/h.
    float steerAngle = 34.0f;
    float highSpeedSteerAngle = 8.0f;
    float highSpeedSteer = 120.0f;
    float steerSpeed = 180.0f;  // degrees per second at the wheels

    // Suspension
    WheelSetup front;
    WheelSetup rear;

    // Anti-roll bars, N per unit of compression difference (0..1)
    float antiRollFront = 6000.0f;
    float antiRollRear = 4000.0f;
    float antiRollVertical = 2000.0f;

    // Aids
    float downforce = 1.5f;          // N per (m/s)²
    float airDrag = 0.3f;            // N per (m/s)²
    float rollingResistance = 8.0f;  // N per m/s
    float antiFlipAngle = 40.0f;     // tilt, degrees, beyond which the body is turned back upright
    float antiFlipStrength = 6.0f;   // angular acceleration per radian of tilt beyond the angle
    float rollInfluence = 0.15f;     // how much tyre forces roll the body (0 none .. 1 full)

    // Damage
    float impactThreshold = 3.0f;  // m/s of sudden velocity change before damage is taken
    float damagePerImpact = 0.1f;  // damage per m/s beyond the threshold

    // Whether the values make a drivable car (a mass, gears, a final drive, no negative
    // torques, speeds or sizes). False names the first bad `field` and says `why`; car data
    // is refused with that message when it loads.
    bool Check(std::string& field, std::string& why) const;
};

}  // namespace engine
