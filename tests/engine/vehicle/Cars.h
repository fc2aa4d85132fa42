/*
 * Builds complete handling values for four kinds of car, each returned by value so a scenario can
 * alter its copy freely. A field that a function does not set keeps the VehicleHandling default,
 * so changing those defaults changes these cars too.
 */
#pragma once
// Four catalogue-style handling sets for the driving scenarios.
#include "engine/vehicle/VehicleHandling.h"

inline engine::VehicleHandling Hatchback() {
    engine::VehicleHandling h;
    h.name = "hatchback";
    h.mass = 1150;
    h.torqueCurve = engine::TorqueCurve::FromPeak(200, 800, 6500);
    h.topSpeed = 160;
    h.drive = engine::DriveType::Front;
    return h;
}
inline engine::VehicleHandling Saloon() {
    engine::VehicleHandling h;
    h.name = "saloon";
    h.mass = 1500;
    h.bodyHalfExtents = {0.9f, 0.45f, 2.35f};
    h.wheelBase = 2.85f;
    h.trackWidth = 1.6f;
    // The curve's last argument equals maxRpm, and shiftUpRpm sits 500 below it; Sports keeps the
    // same relations, so change the three together.
    h.torqueCurve = engine::TorqueCurve::FromPeak(320, 750, 6200);
    h.maxRpm = 6200;
    h.shiftUpRpm = 5700;
    h.finalDrive = 3.3f;
    h.topSpeed = 190;
    h.drive = engine::DriveType::Rear;
    h.brakeTorque = 950;
    return h;
}
inline engine::VehicleHandling Sports() {
    engine::VehicleHandling h;
    h.name = "sports";
    h.mass = 1350;
    h.centerOfMass = {0, -0.3f, -0.05f};
    h.bodyHalfExtents = {0.95f, 0.38f, 2.2f};
    h.trackWidth = 1.7f;
    h.torqueCurve = engine::TorqueCurve::FromPeak(480, 900, 7800);
    h.maxRpm = 7800;
    h.shiftUpRpm = 7300;
    h.shiftDownRpm = 3200;
    // Ratios fall from first to sixth and are multiplied by finalDrive: first is 3.2 x 3.4 = 10.88
    // overall, sixth about 2.79.
    h.gears = {3.2f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f};
    h.finalDrive = 3.4f;
    h.topSpeed = 250;
    h.drive = engine::DriveType::Rear;
    h.brakeTorque = 1000;
    h.front.friction = h.rear.friction = 1.9f;
    h.front.spring = h.rear.spring = 45000;
    h.downforce = 3.0f;
    h.airDrag = 0.35f;
    return h;
}
inline engine::VehicleHandling Police() {
    // Starts from the saloon, so body size, wheelbase, track width and rev limits carry over, and
    // an edit to Saloon() also changes this car unless the field is set again below.
    engine::VehicleHandling h = Saloon();
    h.name = "police";
    h.mass = 1650;
    h.torqueCurve = engine::TorqueCurve::FromPeak(420, 750, 6200);
    h.topSpeed = 210;
    h.finalDrive = 3.1f;
    h.drive = engine::DriveType::All;
    h.antiRollFront = 9000;
    h.antiRollRear = 6000;
    h.brakeTorque = 1050;
    return h;
}
