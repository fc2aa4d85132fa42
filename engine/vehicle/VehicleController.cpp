#include "engine/vehicle/VehicleController.h"

#include <cmath>

#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleSettings.h"

namespace engine {
namespace {

// Below this the automatic reverse may change direction: low enough that a car still rolling
// under braking is never driven the other way.
constexpr float kStandstillKmh = 1.0f;
// m/s and rad/s: a car nobody drives moving slower than this is at rest.
constexpr float kRestSpeed = 0.05f;
bool IsFront(int i) {
    return i < 2;
}

}  // namespace

void VehicleController::Setup(const VehicleHandling& h, std::unique_ptr<VehicleChassis> chassis) {
    handling = h;
    if (handling.gears.empty()) handling.gears = {1.0f};  // a gearbox needs one gear
    chassis_ = std::move(chassis);
    for (int i = 0; i < kWheelCount; ++i) wheels_[i] = IsFront(i) ? handling.front : handling.rear;
    drivetrain_.Configure(&handling);
    haveLastVelocity_ = false;
    ApplyWheelSetup();
    SyncTransform();
}

std::function<std::unique_ptr<VehicleChassis>(VehicleController&)>&
VehicleController::DefaultChassis() {
    static std::function<std::unique_ptr<VehicleChassis>(VehicleController&)> factory;
    return factory;
}

void VehicleController::Awake() {
    // A car from scene data: run on its own rigid body and wheels.
    if (!chassis_ && DefaultChassis())
        if (auto chassis = DefaultChassis()(*this)) Setup(handling, std::move(chassis));
    drivetrain_.Configure(&handling);  // scene data may have set the handling without Setup
    const VehicleSettings& s = VehicleSettings::Get();
    audio_.Create(s.indicatorSound, s.indicatorClip);
}

void VehicleController::StartEngine() {
    engineRunning_ = true;
}
void VehicleController::StopEngine() {
    engineRunning_ = false;
}

void VehicleController::SetInputs(float throttle, float brake, float steer, float handbrake) {
    auto clean = [](float v, float lo, float hi) {
        return std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : 0.0f;
    };
    throttleInput_ = clean(throttle, 0.0f, 1.0f);
    brakeInput_ = clean(brake, 0.0f, 1.0f);
    steerInput_ = clean(steer, -1.0f, 1.0f);
    handbrakeInput_ = clean(handbrake, 0.0f, 1.0f);
}

// The lever skips neutral, in both gearboxes: from reverse up is first, and at a standstill
// down from a forward gear is reverse.
void VehicleController::ShiftUp() {
    if (drivetrain_.gear() <= Drivetrain::kNeutral)
        drivetrain_.SetGear(1);
    else
        drivetrain_.ShiftUp();
}

void VehicleController::ShiftDown() {
    if (drivetrain_.gear() >= 1 && speed_ < kStandstillKmh)
        drivetrain_.SetGear(Drivetrain::kReverse);
    else if (drivetrain_.gear() == 1)
        return;  // rolling: first is the lowest
    else
        drivetrain_.ShiftDown();
}

void VehicleController::SetEngineTorque(float peakTorque) {
    handling.torqueCurve =
        TorqueCurve::FromPeak(std::max(0.0f, peakTorque), handling.idleRpm, handling.maxRpm);
}

void VehicleController::SetAntiRoll(float front, float rear, float vertical) {
    handling.antiRollFront = front;
    handling.antiRollRear = rear;
    handling.antiRollVertical = vertical;
}

void VehicleController::ApplyWheelSetup() {
    if (!chassis_) return;
    for (int i = 0; i < kWheelCount; ++i)
        chassis_->ConfigureWheel(static_cast<WheelRole>(i), wheels_[i]);
}

bool VehicleController::GetGroundHit(WheelRole role, WheelHit& hit) const {
    return chassis_ && chassis_->GetGroundHit(role, hit);
}

void VehicleController::ReadBody() {
    // Read once per step: the body and the wheels' contacts of the last physics step.
    velocity_ = chassis_->velocity();
    rotation_ = chassis_->rotation();
    wheelsOnGround_ = 0;
    for (int i = 0; i < kWheelCount; ++i) {
        grounded_[i] = chassis_->GetGroundHit(static_cast<WheelRole>(i), hits_[i]);
        wheelsOnGround_ += grounded_[i];
    }
    Vector3 v = velocity_;
    Vector3 forward = rotation_ * Vector3::forward();
    forwardSpeed_ = Vector3::Dot(v, forward);
    speed_ = Vector3::ProjectOnPlane(v, rotation_ * Vector3::up()).magnitude() * 3.6f;
    // Direction follows the motion; near standstill it follows the selected gear.
    if (forwardSpeed_ > 0.15f)
        direction_ = 1;
    else if (forwardSpeed_ < -0.15f)
        direction_ = -1;
    else
        direction_ = currentGear() == Drivetrain::kReverse ? -1 : 1;
}

void VehicleController::FixedUpdate() {
    if (!chassis_) return;
    float dt = Time::fixedDeltaTime();
    ReadBody();
    DetectImpacts(dt);

    float throttle = canControl ? throttleInput_ : 0.0f;
    float brake = canControl ? brakeInput_ : 0.0f;
    float handbrake = canControl ? handbrakeInput_ : 1.0f;
    UpdateGearAndDrive(dt, throttle, brake);

    float wheelRpm = 0.0f;
    int driven = 0;
    bool drivenGrounded = false;
    for (int i = 0; i < kWheelCount; ++i) {
        if (!IsDriven(i)) continue;
        wheelRpm += chassis_->WheelRpm(static_cast<WheelRole>(i));
        ++driven;
        drivenGrounded = drivenGrounded || grounded_[i];
    }
    if (driven > 0) wheelRpm /= static_cast<float>(driven);
    float drive =
        drivetrain_.Step(dt, throttle, wheelRpm, engineRunning_, automaticGear, drivenGrounded) *
        damage_.powerFactor();

    // Top speed: the drive fades out over the last few km/h before the limit.
    if (handling.topSpeed > 0.0f) {
        float margin = std::max(2.0f, handling.topSpeed * 0.02f);
        drive *= Mathf::Clamp01((handling.topSpeed - speed_) / margin);
    }
    ApplyWheels(dt, drive, brake, handbrake);
    // A car nobody drives that has come to rest is left to fall asleep (and then to cast no
    // wheel rays): the bars' and the aids' forces, next to nothing at rest, would wake its
    // body every step. Anything that hits it, or a driver, wakes it again.
    const bool resting = !canControl && velocity_.sqrMagnitude() < kRestSpeed * kRestSpeed &&
                         chassis_->angularVelocity().sqrMagnitude() < kRestSpeed * kRestSpeed;
    if (!resting && !chassis_->asleep()) {
        ApplyAntiRoll();
        ApplyAids();
    }

    signals_.Update(dt);
    damage_.DamageRoutine();
    bool skidding = false;
    for (int i = 0; i < kWheelCount; ++i)
        skidding = skidding || (grounded_[i] && hits_[i].sidewaysSlip < 0.6f);
    audio_.Update(dt, engineRunning_, drivetrain_.normalizedRpm(), throttle, signals_.hornOn,
                  skidding);
    SyncTransform();
}

void VehicleController::UpdateGearAndDrive(float /*dt*/, float& throttle, float& brake) {
    bool autoReverse = VehicleSettings::Get().automaticReverse && automaticGear;
    int gear = drivetrain_.gear();
    if (autoReverse) {
        bool stopped = speed_ < kStandstillKmh;
        if (gear >= 0 && stopped && brake > 0.1f && throttle < 0.1f)
            drivetrain_.SetGear(Drivetrain::kReverse);
        else if (gear == Drivetrain::kReverse && stopped && throttle > 0.1f && brake < 0.1f)
            drivetrain_.SetGear(1);
        else if (gear == Drivetrain::kNeutral)
            drivetrain_.SetGear(1);
        // In reverse the pedals swap: the brake drives backward, the throttle brakes.
        if (drivetrain_.gear() == Drivetrain::kReverse) std::swap(throttle, brake);
    } else if (automaticGear && gear == Drivetrain::kNeutral && throttle > 0.1f) {
        drivetrain_.SetGear(1);
    }
}

void VehicleController::ApplyWheels(float dt, float driveTorque, float brake, float handbrake) {
    // Speed-dependent lock, reached at the steering rate.
    float t = handling.highSpeedSteer > 0.0f ? speed_ / handling.highSpeedSteer : 1.0f;
    float maxAngle = Mathf::Lerp(handling.steerAngle, handling.highSpeedSteerAngle, t);
    float rate = handling.steerSpeed;
    if (VehicleSettings::Get().controllerType == ControllerType::Mobile)
        rate *= std::max(0.1f, VehicleSettings::Get().buttonSensitivity);
    steerAngle_ = Mathf::MoveTowards(steerAngle_, steerInput_ * maxAngle, rate * dt);

    int driven = handling.drive == DriveType::All ? 4 : 2;
    for (int i = 0; i < kWheelCount; ++i) {
        bool front = IsFront(i);
        float motor = IsDriven(i) ? driveTorque / static_cast<float>(driven) : 0.0f;
        float brakeT = handling.brakeTorque * brake * (front ? 1.15f : 0.85f);
        if (!front) brakeT = std::max(brakeT, handling.handbrakeTorque * handbrake);
        motorTorque_[i] = brakeT > 0.0f ? 0.0f : motor;
        chassis_->SetWheelInputs(static_cast<WheelRole>(i), motorTorque_[i], brakeT,
                                 front ? steerAngle_ : 0.0f);
    }
}

void VehicleController::ApplyAntiRoll() {
    const WheelHit* hits = hits_;
    const bool* grounded = grounded_;
    Vector3 up = rotation_ * Vector3::up();
    // The more compressed side is pushed up and the other pulled down, as a bar does.
    auto bar = [&](int a, int b, float stiffness) {
        float ca = grounded[a] ? hits[a].compression : 0.0f;
        float cb = grounded[b] ? hits[b].compression : 0.0f;
        float f = (ca - cb) * stiffness;
        if (grounded[a]) chassis_->AddForceAtPosition(up * f, hits[a].point);
        if (grounded[b]) chassis_->AddForceAtPosition(up * -f, hits[b].point);
    };
    bar(0, 1, handling.antiRollFront);
    bar(2, 3, handling.antiRollRear);
    // Pitch: front axle against rear axle, split over both wheels of each.
    bar(0, 2, handling.antiRollVertical * 0.5f);
    bar(1, 3, handling.antiRollVertical * 0.5f);
}

void VehicleController::ApplyAids() {
    Vector3 v = velocity_;
    Vector3 up = rotation_ * Vector3::up();
    float v2 = v.sqrMagnitude();
    int onGround = wheelsOnGround_;
    if (onGround > 0) chassis_->AddForce(up * (-handling.downforce * v2));
    if (v2 > 1e-6f) {
        float s = std::sqrt(v2);
        chassis_->AddForce(v *
                           (-(handling.airDrag * s + handling.rollingResistance * (onGround > 0))));
    }
    // Anti-flip: beyond the tilt limit, turn the body back toward upright.
    float tilt = Vector3::Angle(up, Vector3::up());
    if (tilt > handling.antiFlipAngle) {
        Vector3 axis = Vector3::Cross(up, Vector3::up()).normalized();
        float excess = (tilt - handling.antiFlipAngle) * Mathf::Deg2Rad;
        chassis_->AddAngularAcceleration(axis * (handling.antiFlipStrength * excess * 10.0f) -
                                         chassis_->angularVelocity() * 2.0f);
    }
}

void VehicleController::DetectImpacts(float dt) {
    Vector3 v = velocity_;
    if (haveLastVelocity_) {
        Vector3 dv = v - lastVelocity_;
        dv.y += 9.81f * dt;  // free fall is no impact
        // Hard braking stays far below the threshold; a wall stops the car within a step or two.
        damage_.ApplyImpact(dv.magnitude(), handling.impactThreshold, handling.damagePerImpact);
    }
    lastVelocity_ = v;
    haveLastVelocity_ = true;
}

void VehicleController::Update() {
    if (!chassis_) return;
    // The indicator tick plays when a new blink cycle starts.
    if (signals_.indicators() != Indicators::Off && signals_.indicatorTimer() < Time::deltaTime())
        audio_.PlayIndicatorTick();
    SyncTransform();
}

void VehicleController::SyncTransform() {
    if (!chassis_ || !transform() || chassis_->movesTransform()) return;
    Quaternion rot = chassis_->rotation();
    transform()->SetPositionAndRotation(chassis_->position() - rot * handling.centerOfMass, rot);
}

}  // namespace engine
