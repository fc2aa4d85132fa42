/*
 * Records which keys, buttons and fingers are down and passes on just the changes, so presses and
 * releases pair up. Handle injects keys, buttons and touches at once, but stores controller axes
 * in padAxes_ until UpdateAxes pushes them. Mouse and finger positions are scaled with the sizes
 * last given to SetSizes. ReleaseAll empties the same records, after which late release events
 * find nothing to undo.
 */
#include "engine/frontend/InputRouter.h"

#include "engine/frontend/KeyMap.h"
#include "engine/input/Input.h"

namespace engine::frontend {
namespace {
// Touch ids share the pointer id space with the mouse; keep them non-negative and small.
int FingerId(SDL_FingerID id) {
    return static_cast<int>(id & 0x3fffffff);
}
constexpr float kStickLookSpeed = 2.5f;  // "Mouse X" per full stick deflection and frame
}  // namespace

InputRouter::~InputRouter() {
    // The pads in pads_ were opened by Handle and belong to the router, so SDL must still be
    // running here.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void InputRouter::SetSizes(Vector2 window, Vector2 drawable) {
    window_ = window;
    drawable_ = drawable;
}

// SDL's y runs down from the top, so it is flipped after scaling: with a 1280x720 window and a
// 2560x1440 drawable, (100, 50) becomes (200, 1340). A window size of zero leaves the scale at 1.
Vector2 InputRouter::ToScreen(float x, float y) const {
    float sx = window_.x > 0 ? drawable_.x / window_.x : 1;
    float sy = window_.y > 0 ? drawable_.y / window_.y : 1;
    return {x * sx, drawable_.y - y * sy};
}

void InputRouter::Key(const std::string& name, bool down) {
    if (name.empty()) return;
    if (down) {
        if (!heldKeys_.insert(name).second) return;  // key repeat, or pad and keyboard together
        Input::InjectKeyDown(name);
    } else {
        // A release for a key not on record, such as one arriving after ReleaseAll, is dropped.
        if (!heldKeys_.erase(name)) return;
        Input::InjectKeyUp(name);
    }
}

bool InputRouter::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return true;
            Key(KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_TEXTINPUT:
            Input::InjectText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the touch itself is fed
            if (looking_) {
                mouse_ +=
                    Vector2{static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)};
            } else {
                mouse_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            }
            Input::InjectMousePosition(mouse_);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Runs before looking_ changes: the press that starts a look still places the pointer,
            // while the release that ends it leaves the accumulated position alone.
            if (!looking_) {
                mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                Input::InjectMousePosition(mouse_);
            }
            if (button == 1) {
                looking_ = down;
                SDL_SetRelativeMouseMode(down ? SDL_TRUE : SDL_FALSE);
            }
            if (down ? heldButtons_.insert(button).second : heldButtons_.erase(button) > 0)
                Input::InjectMouseButton(button, down);
            return true;
        }
        case SDL_MOUSEWHEEL:
            Input::InjectScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: {
            // Finger coordinates run from 0 to 1 with y down, so the window size plays no part:
            // (0.25, 0.25) on a 1280x720 drawable is (320, 540).
            Vector2 p{e.tfinger.x * drawable_.x, (1 - e.tfinger.y) * drawable_.y};
            int id = FingerId(e.tfinger.fingerId);
            // Motion from a finger not on record, for instance one still down after ReleaseAll,
            // starts a new touch.
            if (e.type == SDL_FINGERDOWN || !fingers_.count(id)) {
                fingers_.insert(id);
                Input::InjectTouchDown(id, p);
            } else {
                Input::InjectTouchMove(id, p);
            }
            return true;
        }
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId);
            if (fingers_.erase(id)) Input::InjectTouchUp(id);
            return true;
        }
        // SDL gives a device index here but an instance id on removal, hence the map's key.
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            // The pads share padAxes_; clearing it with the last one keeps a stick held at
            // unplugging from staying pushed.
            if (pads_.empty()) padAxes_.clear();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Key(ControllerButtonKey(static_cast<SDL_GameControllerButton>(e.cbutton.button)),
                e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            static const char* kNames[] = {"leftx",  "lefty",       "rightx",
                                           "righty", "lefttrigger", "righttrigger"};
            // kNames follows the order of SDL's axis enum. The dead zone makes a resting stick
            // exactly 0, which SetAxis takes as released.
            if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
                padAxes_[kNames[e.caxis.axis]] = ApplyDeadZone(e.caxis.value);
            return true;
        }
        default:
            return false;
    }
}

// Zero means let go: the axis is cleared once, and only if it was injected earlier, so a resting
// pad leaves other input alone.
void InputRouter::SetAxis(const std::string& name, float value) {
    if (value != 0) {
        Input::InjectAxis(name, value);
        injectedAxes_.insert(name);
    } else if (injectedAxes_.erase(name)) {
        Input::ClearInjectedAxis(name);
    }
}

void InputRouter::UpdateAxes() {
    auto read = [&](const char* n) {
        auto it = padAxes_.find(n);
        return it == padAxes_.end() ? 0.0f : it->second;
    };
    float lx = read("leftx"), ly = -read("lefty");
    float throttle = read("righttrigger"), brake = read("lefttrigger");
    SetAxis("Horizontal", lx);
    SetAxis("Steer", lx);
    // With the stick at rest, a full right trigger and the left at 0.25 give 0.75.
    SetAxis("Vertical", ly != 0 ? ly : throttle - brake);
    SetAxis("Throttle", throttle);
    SetAxis("Brake", brake);
    SetAxis("Mouse X", read("rightx") * kStickLookSpeed);
    SetAxis("Mouse Y", -read("righty") * kStickLookSpeed);
}

void InputRouter::ReleaseAll() {
    // Key erases from heldKeys_, which would invalidate the loop's iterator, so the loop walks a
    // copy.
    for (const std::string& k : std::set<std::string>(heldKeys_)) Key(k, false);
    for (int b : heldButtons_) Input::InjectMouseButton(b, false);
    heldButtons_.clear();
    for (int id : fingers_) Input::InjectTouchUp(id);
    fingers_.clear();
    if (looking_) SDL_SetRelativeMouseMode(SDL_FALSE);
    looking_ = false;
    padAxes_.clear();
    // With padAxes_ empty the axes all read 0, so those injected earlier are cleared.
    UpdateAxes();
}

}  // namespace engine::frontend
