#pragma once
// Keeps every running routine: who owns it, what it waits for, and resumes it at the right point
// of the frame. Internal to the runtime; game code uses Component::StartRoutine and the waits.
#include <coroutine>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const { return roots_.count(id) != 0; }
    size_t Count() const { return roots_.size(); }

    // Called by the frame loop.
    void ResumeFrame(double gameTime, double realTime);  // NextFrame, Seconds, Realtime, Until
    void ResumeFixedStep();
    void ResumeEndOfFrame();
    void Clear();

    // Called by the awaiters, while a routine is running.
    void Suspend(std::coroutine_handle<> leaf, WaitKind kind, double value,
                 std::function<bool()> predicate);
    void SetClock(double gameTime, double realTime) {
        gameTime_ = gameTime;
        realTime_ = realTime;
    }

private:
    struct Root {
        Routine::Handle handle;
        Component* owner;
        bool running = false;
        bool cancelled = false;
    };
    struct Waiting {
        RoutineId root;
        std::coroutine_handle<> leaf;
        WaitKind kind;
        double until;
        std::function<bool()> predicate;
    };
    void Resume(RoutineId id, std::coroutine_handle<> leaf);
    void Finish(RoutineId id);
    void ResumeKind(bool (*match)(const Waiting&, double, double));

    std::unordered_map<RoutineId, Root> roots_;
    std::vector<Waiting> waiting_;
    // Buffers of ResumeKind kept between passes, so a frame's resumption allocates nothing.
    std::vector<Waiting> dueSpare_, keepSpare_;
    RoutineId nextId_ = 1;
    RoutineId current_ = 0;
    double gameTime_ = 0, realTime_ = 0;
};

}  // namespace engine
