#pragma once
// The player's key and axis bindings, one table: which keys (as engine input names them) and
// which axes each action reads. The keyboard, the pad (its buttons arrive as keys, see
// engine/frontend/KeyMap.h) and scripted runs all come in through these names.
#include <array>
#include <span>
#include <string_view>

namespace game {

enum class InputAction : int {
    EnterExit,
    Interact,  // on foot the nearest button; in the car the driver's door
    Sprint,
    Horn,
    Lights,
    LeftIndicator,
    RightIndicator,
    Hazards,
    CameraMode,
    ShiftUp,
    ShiftDown,
    Handbrake,
    Throttle,
    Brake,
    Steer,
    Pedals,  // one axis for both pedals (arrow keys, W/S) when neither trigger is held
    MoveX,
    MoveY,
    LookX,
    LookY,
    Swing,  // on foot, the weapon in hand
    Count
};

struct InputBinding {
    InputAction action;
    std::string_view name;                 // as a settings screen or a log would show it
    std::array<std::string_view, 2> keys;  // empty names unused
    std::string_view scriptedAxis;  // held by scripts ("hold throttle 1"), wins when non-zero
    std::string_view deviceAxis;    // fed by the front end (sticks, triggers, arrow keys)
};

std::span<const InputBinding> InputBindings();
const InputBinding& Binding(InputAction action);

// Reads through the table.
bool ActionDown(InputAction action);   // a key of it went down this frame
bool ActionUp(InputAction action);     // a key of it went up this frame
bool ActionHeld(InputAction action);   // a key of it is down
float ActionAxis(InputAction action);  // the scripted axis when held, else the device axis

}  // namespace game
