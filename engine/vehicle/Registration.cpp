// Scene data names of the car components and of the handling record car templates set.
#include "engine/scene/TypeRegistry.h"
#include "engine/vehicle/CarCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleDashboard.h"

namespace engine {
namespace {
// The lambda is run for its side effect while statics are initialized; the bool only gives it
// something to initialize. The numbers are written by hand, so a change to the DriveType values
// has to be repeated here.
const bool cdVehicleEnumsRegistered = [] {
    RegisterEnum<DriveType>("DriveType", {{"Rear", 0}, {"Front", 1}, {"All", 2}});
    return true;
}();
}  // namespace

// The strings are the names scene data uses, separate from the C++ members. A member can be
// renamed freely if its string stays, while changing a string breaks the data that uses it. This
// holds for the records and components below too.
CD_REGISTER_RECORD(TorquePoint) {
    type.Field("rpm", &TorquePoint::rpm).Field("torque", &TorquePoint::torque);
}

// Drivetrain::Step evaluates this curve at the current rpm, then scales the result by throttle,
// gear ratio and efficiency.
CD_REGISTER_RECORD(TorqueCurve) {
    type.Field("points", &TorqueCurve::points);
}

// VehicleHandling uses this record twice, as front and rear. The radius also affects spawning:
// TestTrack::SpawnCar adds it to the rest length to find the height of the body.
CD_REGISTER_RECORD(WheelSetup) {
    type.Field("radius", &WheelSetup::radius)
        .Field("suspensionDistance", &WheelSetup::suspensionDistance)
        .Field("spring", &WheelSetup::spring)
        .Field("damper", &WheelSetup::damper)
        .Field("targetPosition", &WheelSetup::targetPosition)
        .Field("camber", &WheelSetup::camber)
        .Field("friction", &WheelSetup::friction);
}

// A new handling member needs a line here before scene data can set it. Rules on the values belong
// in VehicleHandling::Check, which the lambda at the end only forwards to, passing along the field
// name and the reason.
CD_REGISTER_RECORD(VehicleHandling) {
    using H = VehicleHandling;
    // The gears list holds forward gears only, first gear at index 0; reverse has its own ratio,
    // and finalDrive multiplies them all. Drivetrain limits the shift points itself, so a
    // shiftUpRpm above 97% of maxRpm has no further effect.
    type.Field("name", &H::name)
        .Field("mass", &H::mass)
        .Field("centerOfMass", &H::centerOfMass)
        .Field("bodyHalfExtents", &H::bodyHalfExtents)
        .Field("wheelBase", &H::wheelBase)
        .Field("trackWidth", &H::trackWidth)
        .Field("wheelMountHeight", &H::wheelMountHeight)
        .Field("torqueCurve", &H::torqueCurve)
        .Field("idleRpm", &H::idleRpm)
        .Field("maxRpm", &H::maxRpm)
        .Field("gears", &H::gears)
        .Field("reverseGear", &H::reverseGear)
        .Field("finalDrive", &H::finalDrive)
        .Field("drivetrainEfficiency", &H::drivetrainEfficiency)
        .Field("shiftUpRpm", &H::shiftUpRpm)
        .Field("shiftDownRpm", &H::shiftDownRpm)
        .Field("shiftTime", &H::shiftTime)
        .Field("drive", &H::drive)
        .Field("topSpeed", &H::topSpeed)
        .Field("brakeTorque", &H::brakeTorque)
        .Field("handbrakeTorque", &H::handbrakeTorque)
        .Field("steerAngle", &H::steerAngle)
        .Field("highSpeedSteerAngle", &H::highSpeedSteerAngle)
        .Field("highSpeedSteer", &H::highSpeedSteer)
        .Field("steerSpeed", &H::steerSpeed)
        .Field("front", &H::front)
        .Field("rear", &H::rear)
        .Field("antiRollFront", &H::antiRollFront)
        .Field("antiRollRear", &H::antiRollRear)
        .Field("antiRollVertical", &H::antiRollVertical)
        .Field("downforce", &H::downforce)
        .Field("airDrag", &H::airDrag)
        .Field("rollingResistance", &H::rollingResistance)
        .Field("antiFlipAngle", &H::antiFlipAngle)
        .Field("antiFlipStrength", &H::antiFlipStrength)
        .Field("rollInfluence", &H::rollInfluence)
        .Field("impactThreshold", &H::impactThreshold)
        .Field("damagePerImpact", &H::damagePerImpact)
        .Check(
            [](const H& h, std::string& field, std::string& why) { return h.Check(field, why); });
}

// Fields are values that data can set, operations are methods it can name. The handling is set as
// a whole record, using the names registered above.
CD_REGISTER_COMPONENT(VehicleController) {
    type.Field("handling", &VehicleController::handling)
        .Field("canControl", &VehicleController::canControl)
        .Field("isAIControlled", &VehicleController::isAIControlled)
        .Field("automaticGear", &VehicleController::automaticGear)
        .Operation("StartEngine", &VehicleController::StartEngine)
        .Operation("StopEngine", &VehicleController::StopEngine)
        .Operation("Repair", &VehicleController::Repair);
}

// The mode, target and orbit angles are not registered, so the car to follow has to come from code
// through SetTarget. The camera reads these settings as it uses them, so a changed distance is
// eased into without a jump. The interiorOffset counts only when no child of the car is called
// driverEyeName.
CD_REGISTER_COMPONENT(CarCamera) {
    type.Field("chaseDistance", &CarCamera::chaseDistance)
        .Field("chaseHeight", &CarCamera::chaseHeight)
        .Field("farDistance", &CarCamera::farDistance)
        .Field("farHeight", &CarCamera::farHeight)
        .Field("hoodOffset", &CarCamera::hoodOffset)
        .Field("interiorOffset", &CarCamera::interiorOffset)
        .Field("driverEyeName", &CarCamera::driverEyeName)
        .Field("obstacleLayers", &CarCamera::obstacleLayers)
        .Field("obstacleRadius", &CarCamera::obstacleRadius)
        .Field("followSharpness", &CarCamera::followSharpness)
        .Field("dragDegreesPerPixel", &CarCamera::dragDegreesPerPixel)
        .Field("orbitHoldTime", &CarCamera::orbitHoldTime)
        .Field("orbitReturnSpeed", &CarCamera::orbitReturnSpeed)
        .Operation("NextMode", &CarCamera::NextMode);
}

// Registers no fields, so data can only refer to the dashboard's methods by these names.
CD_REGISTER_COMPONENT(VehicleDashboard) {
    type.Operation("Show", &VehicleDashboard::Show)
        .Operation("Hide", &VehicleDashboard::Hide)
        .Operation("ThrottleInput", &VehicleDashboard::ThrottleInput)
        .Operation("BrakeInput", &VehicleDashboard::BrakeInput)
        .Operation("SteerLeft", &VehicleDashboard::SteerLeft)
        .Operation("SteerRight", &VehicleDashboard::SteerRight)
        .Operation("HandbrakeInput", &VehicleDashboard::HandbrakeInput)
        .Operation("ShiftUp", &VehicleDashboard::ShiftUp)
        .Operation("ShiftDown", &VehicleDashboard::ShiftDown);
}

}  // namespace engine
