/*
 * Answers whether an action was pressed, released or held, and how far its axis is pushed, by
 * looking the action up in one constant table and asking engine input for the names found there.
 * The key queries share one loop and differ only in the predicate they pass. Nothing is kept
 * between calls except a buffer for the name being asked.
 */
#include "game/vehicles/InputBindings.h"

#include <string>

#include "engine/input/Input.h"

namespace game {
namespace {
using A = InputAction;

// Keys are shared: Space is both Handbrake and Swing, LeftShift both Sprint and ShiftUp, so the
// caller must ask only for actions that fit walking or driving.
constexpr std::array<InputBinding, static_cast<size_t>(A::Count)> kBindings{{
    {A::EnterExit, "enter / exit", {"E", ""}, "", ""},
    {A::Interact, "interact / driver's door", {"F", ""}, "", ""},
    {A::Sprint, "sprint", {"LeftShift", "H"}, "", ""},
    {A::Horn, "horn", {"H", ""}, "", ""},
    {A::Lights, "lights", {"L", ""}, "", ""},
    {A::LeftIndicator, "left indicator", {"Q", ""}, "", ""},
    {A::RightIndicator, "right indicator", {"R", ""}, "", ""},
    {A::Hazards, "hazards", {"Z", ""}, "", ""},
    {A::CameraMode, "camera mode", {"C", ""}, "", ""},
    {A::ShiftUp, "gear up", {"LeftShift", "PageUp"}, "", ""},
    {A::ShiftDown, "gear down", {"LeftControl", "PageDown"}, "", ""},
    {A::Handbrake, "handbrake", {"Space", ""}, "handbrake", ""},
    {A::Throttle, "throttle", {"", ""}, "throttle", "Throttle"},
    {A::Brake, "brake", {"", ""}, "brake", "Brake"},
    {A::Steer, "steer", {"", ""}, "steer", "Horizontal"},
    {A::Pedals, "throttle / brake", {"", ""}, "", "Vertical"},
    {A::MoveX, "walk sideways", {"", ""}, "move-x", "Horizontal"},
    {A::MoveY, "walk", {"", ""}, "move-y", "Vertical"},
    {A::LookX, "look sideways", {"", ""}, "look-x", ""},
    {A::LookY, "look up / down", {"", ""}, "look-y", ""},
    {A::Swing, "swing the weapon", {"Space", ""}, "", ""},
}};

// The table is in action order, so an action is its own index.
constexpr bool InOrder() {
    for (size_t i = 0; i < kBindings.size(); ++i)
        if (static_cast<size_t>(kBindings[i].action) != i) return false;
    return true;
}
// This catches a missing row too: the array would end in a zeroed entry, whose action 0 is not its
// index 20.
static_assert(InOrder(), "bindings must be listed in action order");

// Input takes std::string; the table's names are literals, so build each once.
const std::string& Name(std::string_view v) {
    // Reused by each call on the thread, so the returned reference holds its text only until the
    // next call.
    thread_local std::string s;
    s.assign(v);
    return s;
}

template <typename Pred>
bool AnyKey(InputAction action, Pred pred) {
    // Axis-only actions such as Steer have two empty names and so give false.
    for (std::string_view k : Binding(action).keys)
        if (!k.empty() && pred(Name(k))) return true;
    return false;
}
}  // namespace

std::span<const InputBinding> InputBindings() {
    return kBindings;
}

const InputBinding& Binding(InputAction action) {
    // Count is not a valid argument: the last index is Swing, 20.
    return kBindings[static_cast<size_t>(action)];
}

bool ActionDown(InputAction action) {
    return AnyKey(action, [](const std::string& k) { return engine::Input::GetKeyDown(k); });
}
bool ActionUp(InputAction action) {
    return AnyKey(action, [](const std::string& k) { return engine::Input::GetKeyUp(k); });
}
bool ActionHeld(InputAction action) {
    return AnyKey(action, [](const std::string& k) { return engine::Input::GetKey(k); });
}

float ActionAxis(InputAction action) {
    const InputBinding& b = Binding(action);
    float v = b.scriptedAxis.empty() ? 0.0f : engine::Input::GetAxis(Name(b.scriptedAxis));
    // A scripted 0 counts as not held: with scripted 0 and device 0.6 the result is 0.6, with
    // scripted 0.3 it is 0.3.
    if (v == 0 && !b.deviceAxis.empty()) v = engine::Input::GetAxis(Name(b.deviceAxis));
    return v;
}

}  // namespace game
