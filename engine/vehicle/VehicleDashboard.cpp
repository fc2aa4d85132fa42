/*
 * Stores what the on-screen controls hold until it is read, and answers the read-outs from the
 * bound car, with fallback values when there is none; gear shifts go straight to the car,
 * unstored.
 */
#include "engine/vehicle/VehicleDashboard.h"

#include <cmath>

#include "engine/vehicle/VehicleController.h"

namespace engine {

namespace {
float Pedal(float v) {
    // NaN or infinity counts as a released pedal, so an infinite value gives 0 and not full
    // throttle.
    return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
}
}  // namespace

void VehicleDashboard::Show() {
    visible_ = true;
    if (gameObject() && !gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void VehicleDashboard::Hide() {
    visible_ = false;
    // Let go here as well as in OnDisable, since without an object, or with one already inactive,
    // no SetActive call follows.
    Release();
    if (gameObject() && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

float VehicleDashboard::speed() const {
    return car_ ? car_->speed() : 0.0f;
}
float VehicleDashboard::rpm() const {
    return car_ ? car_->engineRPM() : 0.0f;
}

float VehicleDashboard::speedFraction() const {
    if (!car_ || car_->topSpeed() <= 0.0f) return 0.0f;
    return Mathf::Clamp01(car_->speed() / car_->topSpeed());
}

float VehicleDashboard::rpmFraction() const {
    if (!car_ || car_->maxEngineRPM() <= 0.0f) return 0.0f;
    return Mathf::Clamp01(car_->engineRPM() / car_->maxEngineRPM());
}

std::string VehicleDashboard::gearText() const {
    return car_ ? car_->gearText() : "N";
}

float VehicleDashboard::fuel() const {
    // -1 lies outside the clamped range, so a gauge can tell a missing source from an empty tank
    // at 0.
    return fuelSource ? Mathf::Clamp01(fuelSource()) : -1.0f;
}

void VehicleDashboard::ThrottleInput(float value) {
    throttle_ = Pedal(value);
}
void VehicleDashboard::BrakeInput(float value) {
    brake_ = Pedal(value);
}
void VehicleDashboard::SteerLeft(bool held) {
    steerLeft_ = held;
}
void VehicleDashboard::SteerRight(bool held) {
    steerRight_ = held;
}
void VehicleDashboard::HandbrakeInput(bool held) {
    handbrake_ = held;
}

void VehicleDashboard::ShiftUp() {
    if (car_) car_->ShiftUp();
}

void VehicleDashboard::ShiftDown() {
    if (car_) car_->ShiftDown();
}

void VehicleDashboard::Release() {
    throttle_ = brake_ = 0;
    steerLeft_ = steerRight_ = handbrake_ = false;
}

}  // namespace engine
