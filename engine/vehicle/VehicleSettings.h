#pragma once
// Process-wide options of every car controller, set by the game's settings screen.
#include <string>

namespace engine {

enum class ControllerType { Keyboard = 0, Mobile = 1, Gamepad = 2 };

struct VehicleSettings {
    static VehicleSettings& Get();
    // Back to defaults (tests).
    static void Reset() { Get() = VehicleSettings{}; }

    ControllerType controllerType = ControllerType::Keyboard;
    // Standing still, the brake selects reverse and the throttle selects first gear.
    bool automaticReverse = true;
    // Leaving a car leaves its engine on.
    bool keepEnginesRunning = false;
    // Touch controls: tilt steering and on-screen button ramp rates (1 = normal).
    float tiltSensitivity = 1.0f;
    float buttonSensitivity = 1.0f;
    // The indicator tick: with indicatorSound each car keeps an indicator source for this clip.
    bool indicatorSound = true;
    std::string indicatorClip = "indicator";
};

}  // namespace engine
