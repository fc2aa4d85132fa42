/*
 * Turns SDL key codes and pad buttons into key names, the same strings for both devices, and raw
 * stick or trigger readings into -1..1. Keys and buttons without an entry give an empty string.
 * The functions keep no state.
 */
#include "engine/frontend/KeyMap.h"

#include <cmath>

namespace engine::frontend {

std::string KeyName(SDL_Keycode key) {
    // SDL numbers the letters, the digits and F1 to F12 consecutively, so an offset gives the
    // name: SDLK_c is 2 past SDLK_a and becomes "C", SDLK_F11 is 10 past SDLK_F1 and becomes
    // "F11".
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return "Alpha" + std::to_string(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
    switch (key) {
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
            return "Return";
        case SDLK_KP_ENTER:
            return "KeypadEnter";
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_TAB:
            return "Tab";
        case SDLK_DELETE:
            return "Delete";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        case SDLK_LCTRL:
            return "LeftControl";
        case SDLK_RCTRL:
            return "RightControl";
        case SDLK_LALT:
            return "LeftAlt";
        case SDLK_RALT:
            return "RightAlt";
        case SDLK_UP:
            return "UpArrow";
        case SDLK_DOWN:
            return "DownArrow";
        case SDLK_LEFT:
            return "LeftArrow";
        case SDLK_RIGHT:
            return "RightArrow";
        case SDLK_HOME:
            return "Home";
        case SDLK_END:
            return "End";
        case SDLK_PAGEUP:
            return "PageUp";
        case SDLK_PAGEDOWN:
            return "PageDown";
        default:
            return {};
    }
}

namespace {
// Pad buttons stand for keyboard keys, so one binding table (game/vehicles/InputBindings.h)
// serves both.
struct PadBinding {
    SDL_GameControllerButton button;
    const char* key;
};
constexpr PadBinding kPadBindings[] = {
    {SDL_CONTROLLER_BUTTON_A, "Space"},
    {SDL_CONTROLLER_BUTTON_B, "E"},
    {SDL_CONTROLLER_BUTTON_X, "F"},
    {SDL_CONTROLLER_BUTTON_Y, "C"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "PageDown"},  // gear down
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "PageUp"},   // gear up
    {SDL_CONTROLLER_BUTTON_START, "Escape"},
    {SDL_CONTROLLER_BUTTON_BACK, "M"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "H"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "L"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "UpArrow"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Z"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Q"},   // left indicator
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "R"},  // right indicator
};
}  // namespace

std::string ControllerButtonKey(SDL_GameControllerButton button) {
    for (const PadBinding& b : kPadBindings)
        if (b.button == button) return b.key;
    // A button missing from the table, such as the guide button, ends here.
    return {};
}

float ApplyDeadZone(int16_t raw, float deadZone) {
    // An int16_t reaches down to -32768 but up to 32767, so each side has its own divisor and both
    // ends land exactly on a magnitude of 1.
    float v = raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
    float magnitude = std::fabs(v);
    // The second test also keeps the divisor below from being zero or negative.
    if (magnitude <= deadZone || deadZone >= 1) return 0;
    // Measuring from the zone's edge avoids a jump from 0 to 0.2: a reading of 0.6 with the
    // default zone gives 0.4 / 0.8 = 0.5, and full deflection still gives 1.
    float scaled = (magnitude - deadZone) / (1 - deadZone);
    return v < 0 ? -scaled : scaled;
}

}  // namespace engine::frontend
