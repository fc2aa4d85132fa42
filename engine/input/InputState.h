#pragma once
// What the player's devices did, as the desktop front end, tests and scripts report it, and the
// per-frame picture the game reads. Events queue up between frames; Sample() (run by the input
// system in the PreUpdate hook) folds them into the frame's state, so a key pressed and released
// between two frames still reports down and up once in the next frame.
//
// Screen positions are pixels with the origin at the bottom-left corner, Y up. Key names are
// case-insensitive ("Escape", "W", "Space", "LeftShift", "UpArrow").
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool beganThisFrame = false;  // also true for a tap that began and ended between frames
};

// A press-capable pointer as the UI sees it: the mouse (id kMousePointerId, left button) or a
// finger (its finger id).
struct Pointer {
    int id = 0;
    Vector2 position;
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool canceled = false;  // released without meaning it (the system took the touch)
};
inline constexpr int kMousePointerId = -1;

// A named axis driven by keys: positive keys minus negative keys.
struct AxisDefinition {
    std::vector<std::string> positiveKeys;
    std::vector<std::string> negativeKeys;
};

class InputState {
public:
    InputState();

    // --- feeding (front end, tests, scripts); takes effect at the next Sample()
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void Key(const std::string& key, bool down) { down ? KeyDown(key) : KeyUp(key); }
    void MouseButton(int button, bool down);
    void MousePosition(Vector2 position);
    void Scroll(Vector2 delta);
    void TouchDown(int fingerId, Vector2 position);  // begins a touch, or moves an existing one
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId);
    void TouchCancel(int fingerId);
    void TypeText(const std::string& utf8);
    // Holds an axis at a value (a gamepad stick, a script) until cleared; wins over its keys.
    void SetAxis(const std::string& name, float value);
    void ClearAxis(const std::string& name);
    void DefineAxis(const std::string& name, AxisDefinition definition);

    // Folds queued events into this frame's state.
    void Sample();
    // Forgets everything: held keys, touches, axes (definitions return to the defaults).
    void Clear();

    // --- reading (this frame)
    bool GetKey(const std::string& key) const;
    bool GetKeyDown(const std::string& key) const;
    bool GetKeyUp(const std::string& key) const;
    bool anyKey() const { return !held_.empty(); }
    bool anyKeyDown() const { return !down_.empty(); }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return scrollDelta_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The mouse and every touch, for pressing controls. Filled into a buffer the state keeps (no
    // allocation per frame); valid until the next call.
    const std::vector<Pointer>& pointers() const;
    // Change of the distance between the first two touches since the previous frame (pixels);
    // 0 unless both were down in both frames.
    float pinchDelta() const { return pinchDelta_; }
    // Movement of the primary pointer (first touch, else the held left mouse button) this frame.
    Vector2 dragDelta() const { return dragDelta_; }
    const std::string& inputString() const { return typed_; }
    // Key axes and held values clamp to -1..1; "Mouse X", "Mouse Y" (mouse delta × 0.1) and
    // "Mouse ScrollWheel" are deltas and are not clamped, so fast look is not cut off.
    float GetAxis(const std::string& name) const;
    bool HasAxis(const std::string& name) const;

private:
    struct Event {
        enum Kind {
            KeyDown,
            KeyUp,
            MouseDown,
            MouseUp,
            TouchDown,
            TouchMove,
            TouchUp,
            TouchCancel
        };
        Kind kind;
        std::string key;
        int id = 0;
        Vector2 position;
    };
    struct TouchTrack {
        Touch touch;
        Vector2 lastPosition;
        bool ended = false;
    };
    static std::string Normalize(const std::string& key);
    void ApplyTouchEvent(const Event& e);
    void DefineDefaultAxes();

    std::vector<Event> queue_;
    std::set<std::string> held_, down_, up_;
    bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
    Vector2 mouse_, pendingMouse_, lastMouse_, mouseDelta_;
    Vector2 pendingScroll_, scrollDelta_;
    std::vector<TouchTrack> tracks_;  // in order of arrival
    std::vector<Touch> touches_;
    mutable std::vector<Pointer> pointers_;
    float pinchDelta_ = 0;
    Vector2 dragDelta_;
    std::string pendingTyped_, typed_;
    std::map<std::string, float> heldAxes_;
    std::map<std::string, AxisDefinition> axes_;
};

}  // namespace engine
