#pragma once
// The car controller: engine, gearbox, inputs, steering, brakes, anti-roll and stability aids,
// lights and indicators, horn, damage and sound sources of one car, on a VehicleChassis.
// Runs in FixedUpdate, before the physics step; the object's transform follows the body.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/vehicle/Drivetrain.h"
#include "engine/vehicle/VehicleAudio.h"
#include "engine/vehicle/VehicleChassis.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleHandling.h"
#include "engine/vehicle/VehicleSignals.h"

namespace engine {

class VehicleController : public Component {
public:
    std::string TypeName() const override { return "VehicleController"; }

    // Gives the car its handling and body. Replaces any earlier chassis.
    void Setup(const VehicleHandling& h, std::unique_ptr<VehicleChassis> chassis);
    // Builds the body of a controller that scene data created without one (its own rigid body
    // and wheels); installed by the physics-world chassis when that is built.
    static std::function<std::unique_ptr<VehicleChassis>(VehicleController&)>& DefaultChassis();
    // The car's handling, scene data. Edits take effect at once; wheel edits after Setup need
    // ApplyWheelSetup.
    VehicleHandling handling;
    VehicleChassis* chassis() const { return chassis_.get(); }

    // --- engine and control
    void StartEngine();
    void StopEngine();
    bool engineRunning() const { return engineRunning_; }
    // Player control: off, the car ignores its inputs and holds its handbrake.
    bool canControl = true;
    bool isAIControlled = false;  // told by the AI driver

    // --- inputs (clamped when applied): throttle and brake 0..1, steer -1..1 (right positive)
    void SetInputs(float throttle, float brake, float steer, float handbrake = 0.0f);
    float throttleInput() const { return throttleInput_; }
    float brakeInput() const { return brakeInput_; }
    float steerInput() const { return steerInput_; }
    float handbrakeInput() const { return handbrakeInput_; }

    // --- read-outs
    float speed() const { return speed_; }        // km/h, never negative
    int direction() const { return direction_; }  // 1 forward, -1 reverse
    int currentGear() const { return drivetrain_.gear(); }
    std::string gearText() const { return drivetrain_.gearText(); }
    bool changingGear() const { return drivetrain_.changingGear(); }
    float engineRPM() const { return drivetrain_.rpm(); }
    float maxEngineRPM() const { return drivetrain_.maxRpm(); }
    float normalizedEngineRPM() const { return drivetrain_.normalizedRpm(); }
    float steerAngle() const { return steerAngle_; }  // current front wheel angle, degrees

    // --- gearbox
    bool automaticGear = true;
    // With the automatic the lever is a selector: down at a standstill picks reverse, up from
    // reverse or neutral picks first; on the move they shift one gear. Without it, one gear
    // at a time through neutral and reverse.
    void ShiftUp();
    void ShiftDown();

    // --- tuning
    float engineTorque() const { return handling.torqueCurve.PeakTorque(); }
    // Peak torque; the curve is rebuilt around it.
    void SetEngineTorque(float peakTorque);
    float topSpeed() const { return handling.topSpeed; }
    void SetTopSpeed(float kmh) { handling.topSpeed = kmh; }
    float brakeTorque() const { return handling.brakeTorque; }
    void SetBrakeTorque(float t) { handling.brakeTorque = std::max(0.0f, t); }
    float antiRollFrontHorizontal() const { return handling.antiRollFront; }
    float antiRollRearHorizontal() const { return handling.antiRollRear; }
    float antiRollVertical() const { return handling.antiRollVertical; }
    void SetAntiRoll(float front, float rear, float vertical);

    // --- wheels by role
    WheelSetup& wheel(WheelRole role) { return wheels_[static_cast<int>(role)]; }
    // Pushes edited wheel setups (suspension, spring, damper, target, camber, radius) to the body.
    void ApplyWheelSetup();
    bool GetGroundHit(WheelRole role, WheelHit& hit) const;
    float motorTorque(WheelRole role) const { return motorTorque_[static_cast<int>(role)]; }

    // --- lights, indicators, horn
    VehicleSignals& signals() { return signals_; }
    const VehicleSignals& signals() const { return signals_; }
    Indicators indicators() const { return signals_.indicators(); }
    void SetIndicators(Indicators v) { signals_.SetIndicators(v); }
    float indicatorTimer() const { return signals_.indicatorTimer(); }

    // --- damage
    VehicleDamage& damage() { return damage_; }
    const VehicleDamage& damage() const { return damage_; }
    void Repair() {
        damage_.repairNow = true;
        damage_.DamageRoutine();
    }

    // --- sound sources (data for the audio engine)
    VehicleAudio& audio() { return audio_; }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    // The body leaves the physics world when the car is destroyed, not when it is freed.
    void OnDestroy() override { chassis_.reset(); }

private:
    void ReadBody();
    void UpdateGearAndDrive(float dt, float& throttle, float& brake);
    void ApplyWheels(float dt, float driveTorque, float brake, float handbrake);
    void ApplyAntiRoll();
    void ApplyAids();
    void DetectImpacts(float dt);
    void SyncTransform();
    bool IsDriven(int wheel) const {
        return handling.drive == DriveType::All ||
               (handling.drive == DriveType::Front) == (wheel < 2);
    }

    std::unique_ptr<VehicleChassis> chassis_;
    WheelSetup wheels_[kWheelCount];
    Drivetrain drivetrain_;
    VehicleSignals signals_;
    VehicleDamage damage_;
    VehicleAudio audio_;

    bool engineRunning_ = false;
    float throttleInput_ = 0, brakeInput_ = 0, steerInput_ = 0, handbrakeInput_ = 0;
    float speed_ = 0;
    float forwardSpeed_ = 0;  // m/s, signed
    int direction_ = 1;
    float steerAngle_ = 0;
    float motorTorque_[kWheelCount] = {};
    // Body and wheel contacts as read at the start of the step.
    Vector3 velocity_;
    Quaternion rotation_;
    WheelHit hits_[kWheelCount];
    bool grounded_[kWheelCount] = {};
    int wheelsOnGround_ = 0;
    Vector3 lastVelocity_;
    bool haveLastVelocity_ = false;
};

}  // namespace engine
