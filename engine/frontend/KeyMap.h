#pragma once
// Names the engine's input uses for SDL's keys and game controller buttons ("W", "Space",
// "LeftShift", "UpArrow", "Escape", "F11"). Empty when a key has no name the game reads.
#include <string>

#include <SDL.h>

namespace engine::frontend {

std::string KeyName(SDL_Keycode key);

// The keyboard key a controller button stands for, so a pad drives the same controls:
// A Space (handbrake, jump), B E (enter / exit), X F (interact, driver's door), Y C (camera),
// LB PageDown / RB PageUp (gear down / up), Start Escape (pause), Back M (map), left stick press
// H (horn; sprint on foot), right stick press L (lights), d-pad left Q / right R (indicators),
// d-pad down Z (hazards), d-pad up the up arrow.
std::string ControllerButtonKey(SDL_GameControllerButton button);

// A stick or trigger reading in -1..1 with the dead zone removed (and the rest rescaled).
float ApplyDeadZone(int16_t raw, float deadZone = 0.2f);

}  // namespace engine::frontend
