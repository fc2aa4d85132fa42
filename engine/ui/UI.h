#pragma once
// The UI as a whole: screen size, draw order, pointer hit tests, and pressing controls by name
// from tests and scripts. The UI system installs itself into the current World on first use (a
// Canvas waking up is enough) and handles pointers in the World's UI pass: a press goes to the
// topmost raycast target under the pointer; a release over the same control clicks it.
//
// Draw order: root canvases by ascending sortingOrder (ties in hierarchy order), and within a
// canvas depth first in hierarchy order; later draws on top. Hit tests run topmost first and
// skip inactive objects, disabled graphics, graphics without raycastTarget, and anything under a
// canvas group that does not block raycasts or is fully transparent (alpha 0).
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

class GameObject;
class Graphic;
class InputField;
class Selectable;

struct PressResult {
    bool pressed = false;
    std::string reason;  // why not, when not pressed
    explicit operator bool() const { return pressed; }
};

class UI {
public:
    static void Install();

    // Screen size in pixels (default 1920 x 1080); the front end sets it on window resize.
    static Vector2 ScreenSize();
    static void SetScreenSize(Vector2 pixels);

    // Shown graphics in draw order (bottom first), for the renderer.
    static std::vector<Graphic*> DrawList();
    // The controls (Selectables, active or not) under the enabled root canvases: looking below
    // the canvases, not through the whole scene, keeps the UI's cost apart from the city's size.
    static std::vector<Selectable*> ControlsOnCanvases();
    // Raycast targets under a screen point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    // The control a pointer at this point would press: the Selectable on (or above) the topmost
    // raycast target, or null when that target belongs to no control.
    static Selectable* SelectableAt(Vector2 screenPoint);

    // Presses the Button or Toggle named by an object path ("Canvas/Menu/Play") or a unique
    // object name: clicks the button / flips the toggle. Not pressed when the control is absent
    // (or the name is ambiguous), inactive, disabled, not interactable, or hidden (not under an
    // enabled canvas, or under a canvas group with alpha 0).
    static PressResult Press(const std::string& pathOrName);
    // Object paths of the shown, pressable buttons and toggles, in draw order.
    static std::vector<std::string> ListPressable();

    // The focused text field (typed text goes there), or null.
    static InputField* Focused();
    static void Focus(InputField* field);
};

}  // namespace engine
