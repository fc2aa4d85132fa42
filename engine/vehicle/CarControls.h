#pragma once
// One frame of what a driver asks of a car. Whoever drives (the player's keys and sticks, a
// script, the AI, a network copy, a replay) fills one of these and hands it to the car's
// VehicleDriver; nothing else writes the controller's inputs.
#include "engine/vehicle/VehicleSignals.h"

namespace engine {

struct CarControls {
    float throttle = 0;   // 0..1
    float brake = 0;      // 0..1 (the automatic reverses with it at a standstill)
    float steer = 0;      // -1..1, right positive
    float handbrake = 0;  // 0..1
    int gear = 0;         // a shift asked for this frame: +1 up, -1 down, 0 none
    bool horn = false;    // held
    bool lights = false;  // headlights on
    Indicators indicators = Indicators::Off;

    bool operator==(const CarControls&) const = default;
};

// Who is driving; a replay or a network copy keeps this with the record it plays back.
enum class DriverKind : int { None = 0, Player = 1, Script = 2, AI = 3, Network = 4, Replay = 5 };

}  // namespace engine
