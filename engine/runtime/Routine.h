#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop.
//
//   engine::Routine Blink(Light* light) {
//       for (;;) {
//           light->SetEnabled(!light->enabled());
//           co_await engine::Wait(0.5f);          // game time: stands still while paused
//       }
//   }
//   StartRoutine(Blink(light));
//
// Waits: Wait(seconds) in scaled game time, WaitRealtime(seconds), NextFrame(), NextFixedStep()
// (after the next physics step), EndOfFrame(), Until(predicate), While(predicate), and awaiting
// another Routine (it runs at once; the caller resumes when it finishes). A routine stops when
// its owner is disabled or destroyed, or by StopRoutine / StopAllRoutines.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it now; the awaiting routine resumes when it has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
        handle_.promise().continuation = caller;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

enum class WaitKind { NextFrame, Seconds, Realtime, FixedStep, EndOfFrame, Until };

// Registers the suspended coroutine with the frame loop's scheduler.
void SuspendRoutine(std::coroutine_handle<> h, WaitKind kind, double value,
                    std::function<bool()> predicate);

struct WaitAwaiter {
    WaitKind kind;
    double value = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept {
        return kind == WaitKind::Until && predicate && predicate();
    }
    void await_suspend(std::coroutine_handle<> h) {
        SuspendRoutine(h, kind, value, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

// Game-time seconds (scaled by the time scale).
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
// Real seconds, regardless of the time scale.
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::Realtime, seconds, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline WaitAwaiter NextFixedStep() {
    return {WaitKind::FixedStep, 0, {}};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
// Resumes on the first frame (checked after Update) on which the predicate holds; at once
// when it already holds.
inline WaitAwaiter Until(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}
inline WaitAwaiter While(std::function<bool()> predicate) {
    return Until([p = std::move(predicate)] { return !p(); });
}

}  // namespace engine
