/*
 * Runs an action after a delay, as a coroutine started on a component that is still alive.
 */
#include "game/core/DelayUtility.h"

namespace game {
namespace {
// Parameters are taken by value so that the coroutine keeps its own copies across the wait.
engine::Routine DelayRoutine(std::function<void()> action, float delay) {
    co_await engine::Wait(delay);
    if (action) action();
}
}  // namespace

engine::RoutineId DelayUtility::Do(engine::Component* root, std::function<void()> action,
                                   float delay) {
    if (!engine::IsAlive(root)) return 0;
    return root->StartRoutine(DelayRoutine(std::move(action), delay));
}

}  // namespace game
