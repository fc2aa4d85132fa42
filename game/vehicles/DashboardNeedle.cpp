/*
 * Reads the controlled car once a frame, turns engine rpm and speed into fractions of their
 * maxima, and passes each fraction with its raw value to a Show() that moves one needle and writes
 * one text.
 */
#include "game/vehicles/DashboardNeedle.h"

#include <string>

namespace game {

namespace {
// A car without a maximum (0 or less) reads 0 rather than dividing by it.
float Fraction(float value, float maximum) {
    return maximum > 0 ? value / maximum : 0.0f;
}
}  // namespace

void DashboardController::Show(float fraction, float value) {
    if (transform)
        transform->SetLocalEulerAngles({0, 0, engine::Mathf::Lerp(minAngle, maxAngle, fraction)});
    // The cast drops the decimals, so 59.9 reads 59.
    if (text) text->SetText(std::to_string(static_cast<int>(value)));
}

void Dashboard::Awake() {
    if (!car) car.Reset(GetComponentInParent<engine::VehicleController>(true));
}

void Dashboard::LateUpdate() {
    engine::VehicleController* c = car.Get();
    if (!c || !c->canControl) return;
    rpm.Show(Fraction(c->engineRPM(), c->maxEngineRPM()), c->engineRPM());
    speed.Show(Fraction(c->speed(), c->topSpeed()), c->speed());
}

}  // namespace game
