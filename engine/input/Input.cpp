#include "engine/input/Input.h"

#include <algorithm>

#include "engine/runtime/World.h"

namespace engine {
namespace {

// Runs before Update so that every component reads the same frame of input.
class InputSystem final : public System {
public:
    void PreUpdate() override { state.Sample(); }
    InputState state;
};

// Never freed: the World may outlive ordinary statics at exit and still list it.
InputSystem& TheSystem() {
    static InputSystem* system = new InputSystem();
    return *system;
}

constexpr int kInputSystemOrder = -1000;

}  // namespace

InputState& Input::State() {
    InputSystem& system = TheSystem();
    World& world = World::Get();
    const auto& list = world.systems();
    if (std::find(list.begin(), list.end(), &system) == list.end()) {
        // A fresh World (after Reset): input from the previous one must not leak into it.
        system.state.Clear();
        world.AddSystem(&system, kInputSystemOrder);
    }
    return system.state;
}

Touch Input::GetTouch(int index) {
    const auto& t = State().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

}  // namespace engine
