#pragma once
// Turns SDL's device events into the engine's input (engine/input): keys by name, mouse
// buttons and position (origin bottom-left, in drawable pixels), wheel, touches, typed text,
// and game controllers mapped onto keys and axes. Holding the right mouse button captures the
// mouse for looking around ("Mouse X" / "Mouse Y" keep moving past the window's edge).
//
// Controller axes: left stick "Horizontal" / "Vertical" and "Steer"; triggers "Throttle" (right)
// and "Brake" (left), which also drive "Vertical" while the stick rests; right stick
// "Mouse X" / "Mouse Y". An axis at rest is released, so keys and the mouse work again.
#include <map>
#include <set>
#include <string>

#include <SDL.h>

#include "engine/runtime/Math.h"

namespace engine::frontend {

class InputRouter {
public:
    ~InputRouter();

    // The window's size in SDL's coordinates and in drawable pixels (they differ on high-DPI).
    void SetSizes(Vector2 window, Vector2 drawable);
    // Feeds one event. Returns true when it was device input (consumed here).
    bool Handle(const SDL_Event& e);
    // Releases every held key, button and touch (the window lost focus: the key-up events
    // would go elsewhere).
    void ReleaseAll();
    // Pushes held controller axes; call once per frame.
    void UpdateAxes();

    const std::map<SDL_JoystickID, SDL_GameController*>& controllers() const { return pads_; }

private:
    Vector2 ToScreen(float x, float y) const;
    void Key(const std::string& name, bool down);
    void SetAxis(const std::string& name, float value);

    Vector2 window_{1280, 720}, drawable_{1280, 720};
    Vector2 mouse_;
    bool looking_ = false;
    std::set<std::string> heldKeys_;
    std::set<int> heldButtons_;
    std::set<int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<std::string, float> padAxes_;  // latest raw readings
    std::set<std::string> injectedAxes_;
};

}  // namespace engine::frontend
