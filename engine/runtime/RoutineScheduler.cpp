/*
 * Runs coroutines from first resume to destruction, holding each root by id and suspended waits in
 * a list. Starting a routine runs it at once until it suspends; its awaiter then files the
 * innermost coroutine under current_, the id of the root being resumed. The frame passes pick the
 * matching waits and resume them through the same path, which destroys the root once it is done or
 * cancelled. Resumed code may start, stop or suspend routines, so roots are looked up again
 * afterwards.
 */
#include "engine/runtime/RoutineScheduler.h"

#include <algorithm>

#include "engine/runtime/Component.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

namespace engine {

// Returning normally sends the coroutine to its final suspend, so a routine awaiting this one
// resumes as if it had finished.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void SuspendRoutine(std::coroutine_handle<> h, WaitKind kind, double value,
                    std::function<bool()> predicate) {
    World::Get().routines().Suspend(h, kind, value, std::move(predicate));
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    waiting_.clear();
    // Emptied first, so a destructor run by destroying a frame finds no routine here to stop.
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& [id, root] : roots) root.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    RoutineId id = nextId_++;
    roots_[id] = Root{routine.Release(), owner};
    Resume(id, roots_[id].handle);
    // Finished at once (never suspended): report 0 so callers do not keep a dead id.
    return roots_.count(id) ? id : 0;
}

void RoutineScheduler::Resume(RoutineId id, std::coroutine_handle<> leaf) {
    auto it = roots_.find(id);
    if (it == roots_.end()) return;
    // Saved because a running routine can start another, whose Resume nests inside this one.
    RoutineId previous = current_;
    current_ = id;
    it->second.running = true;
    leaf.resume();
    current_ = previous;
    // The resumed code may have added roots, which can rehash the map and invalidate the iterator.
    it = roots_.find(id);
    if (it == roots_.end()) return;
    it->second.running = false;
    if (it->second.cancelled || it->second.handle.done()) Finish(id);
}

void RoutineScheduler::Finish(RoutineId id) {
    auto it = roots_.find(id);
    if (it == roots_.end()) return;
    // Copied and erased before the frame is destroyed, so destructors in it that call Stop with
    // this id find nothing.
    Root root = it->second;
    roots_.erase(it);
    for (auto& w : waiting_)
        if (w.root == id) w.root = 0;  // removed lazily
    if (root.owner) {
        auto& list = root.owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    root.handle.destroy();
}

void RoutineScheduler::Stop(RoutineId id) {
    auto it = roots_.find(id);
    if (it == roots_.end()) return;
    // A coroutine may be destroyed only while suspended, hence a flag that Resume checks
    // afterwards.
    if (it->second.running) {
        // Stopped from inside itself (or a nested call): it ends when it next suspends.
        it->second.cancelled = true;
        return;
    }
    Finish(id);
}

void RoutineScheduler::Suspend(std::coroutine_handle<> leaf, WaitKind kind, double value,
                               std::function<bool()> predicate) {
    double until = 0;
    // At game time 2.0, Wait(0.5) gives until = 2.5, due once the clock plus 1e-6 reaches it.
    if (kind == WaitKind::Seconds) until = gameTime_ + value;
    if (kind == WaitKind::Realtime) until = realTime_ + value;
    waiting_.push_back({current_, leaf, kind, until, std::move(predicate)});
}

void RoutineScheduler::ResumeKind(bool (*match)(const Waiting&, double, double)) {
    // Only what was waiting when this pass began; waits registered by resumed routines are
    // looked at on the next pass.
    // The spare buffers are taken (a nested pass would find them empty and make its own).
    std::vector<Waiting> due = std::move(dueSpare_);
    std::vector<Waiting> keep = std::move(keepSpare_);
    due.clear();
    keep.clear();
    size_t n = waiting_.size();
    for (size_t i = 0; i < n; ++i) {
        Waiting& w = waiting_[i];
        if (w.root == 0) continue;
        if (match(w, gameTime_, realTime_))
            due.push_back(std::move(w));
        else
            keep.push_back(std::move(w));
    }
    for (size_t i = n; i < waiting_.size(); ++i) keep.push_back(std::move(waiting_[i]));
    waiting_.swap(keep);
    keep.clear();
    keepSpare_ = std::move(keep);
    for (auto& w : due) {
        // An earlier resume in this loop may have ended this root, and Finish marks only entries
        // in waiting_, not those in due.
        if (!roots_.count(w.root)) continue;
        Resume(w.root, w.leaf);
    }
    due.clear();
    dueSpare_ = std::move(due);
}

void RoutineScheduler::ResumeFrame(double gameTime, double realTime) {
    SetClock(gameTime, realTime);
    ResumeKind([](const Waiting& w, double game, double real) {
        switch (w.kind) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::Seconds:
                return game + 1e-6 >= w.until;  // float frame times

            case WaitKind::Realtime:
                return real + 1e-6 >= w.until;
            case WaitKind::Until:
                return !w.predicate || w.predicate();
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeFixedStep() {
    ResumeKind([](const Waiting& w, double, double) { return w.kind == WaitKind::FixedStep; });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeKind([](const Waiting& w, double, double) { return w.kind == WaitKind::EndOfFrame; });
}

}  // namespace engine
