#pragma once
// The game's view of input: static reads of this frame's InputState, and the same calls the
// front end, tests and scripts use to inject input. The state is sampled once per frame in the
// World's PreUpdate hook; the input system installs itself into the current World on first use
// (and again after World::Reset, which also forgets all input).
#include <string>
#include <vector>

#include "engine/input/InputState.h"

namespace engine {

class Input {
public:
    // The state of the current World (installing the input system when needed).
    static InputState& State();
    static void Install() { State(); }

    // --- reading
    static bool GetKey(const std::string& key) { return State().GetKey(key); }
    static bool GetKeyDown(const std::string& key) { return State().GetKeyDown(key); }
    static bool GetKeyUp(const std::string& key) { return State().GetKeyUp(key); }
    static bool anyKey() { return State().anyKey(); }
    static bool anyKeyDown() { return State().anyKeyDown(); }
    static bool GetMouseButton(int b) { return State().GetMouseButton(b); }
    static bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
    static bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }
    static Vector2 mousePosition() { return State().mousePosition(); }
    static Vector2 mouseScrollDelta() { return State().mouseScrollDelta(); }
    static int touchCount() { return State().touchCount(); }
    static Touch GetTouch(int index);  // a default Touch when out of range
    static const std::vector<Touch>& touches() { return State().touches(); }
    static float pinchDelta() { return State().pinchDelta(); }
    static Vector2 dragDelta() { return State().dragDelta(); }
    static const std::string& inputString() { return State().inputString(); }
    static float GetAxis(const std::string& name) { return State().GetAxis(name); }
    static float GetAxisRaw(const std::string& name) { return State().GetAxis(name); }
    static void DefineAxis(const std::string& name, AxisDefinition d) {
        State().DefineAxis(name, std::move(d));
    }

    // --- injecting (seen from the next frame on)
    static void InjectKeyDown(const std::string& key) { State().KeyDown(key); }
    static void InjectKeyUp(const std::string& key) { State().KeyUp(key); }
    // Down and up before the next frame: that frame reports both.
    static void InjectKeyPress(const std::string& key) {
        State().KeyDown(key);
        State().KeyUp(key);
    }
    static void InjectMouseButton(int button, bool down) { State().MouseButton(button, down); }
    static void InjectMousePosition(Vector2 p) { State().MousePosition(p); }
    static void InjectScroll(Vector2 d) { State().Scroll(d); }
    static void InjectTouchDown(int id, Vector2 p) { State().TouchDown(id, p); }
    static void InjectTouchMove(int id, Vector2 p) { State().TouchMove(id, p); }
    static void InjectTouchUp(int id) { State().TouchUp(id); }
    static void InjectText(const std::string& utf8) { State().TypeText(utf8); }
    static void InjectAxis(const std::string& name, float v) { State().SetAxis(name, v); }
    static void ClearInjectedAxis(const std::string& name) { State().ClearAxis(name); }
};

}  // namespace engine
