/*
 * Runs the game one frame at a time and owns the scenes and the memory of what has been destroyed.
 * Tick drives fixed steps, starts, updates, routines and systems in a set order, over one shared
 * clock and three lists of components. Destroyed objects are marked at once, but their memory goes
 * to graveyards emptied near the end of Tick, so pointers held by running code stay valid until
 * then. Callbacks may create or destroy things in the middle of a loop, so loops here work on
 * copies, handles or indexes.
 */
#include "engine/runtime/World.h"

#include <algorithm>
#include <chrono>

#include "engine/runtime/Log.h"
#include "engine/runtime/RoutineScheduler.h"

namespace engine {
namespace {
std::unique_ptr<World>& Instance() {
    static std::unique_ptr<World> world;
    return world;
}

// The first call fixes the start, so the result counts from then, not from the start of the
// process.
double SteadySeconds() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

World& World::Get() {
    auto& w = Instance();
    if (!w) w = std::make_unique<World>();
    return *w;
}

void World::Reset() {
    auto& w = Instance();
    if (!w) return;
    // Disable everything while this world is still the current one, so OnDisable handlers see
    // their own world; then replace it.
    for (auto& s : w->scenes_) {
        std::vector<GameObject*> all;
        for (Transform* r : s->roots()) r->gameObject()->CollectSubtree(all);
        for (GameObject* go : all) go->DeactivateComponents();
    }
    w->routines_->Clear();
    // The new world is in place before the old one is freed, so a destructor that calls Get
    // reaches the new one.
    std::unique_ptr<World> old = std::move(w);
    w = std::make_unique<World>();
    old.reset();
}

World::World() : realtime_(SteadySeconds), routines_(std::make_unique<RoutineScheduler>()) {}

World::~World() {
    routines_->Clear();
    scenes_.clear();
}

Scene* World::CreateScene(const std::string& name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene* s = scenes_.back().get();
    if (!activeScene_) activeScene_ = s;
    return s;
}

Scene* World::PersistentScene() {
    if (!persistent_) {
        scenes_.insert(scenes_.begin(), std::make_unique<Scene>("DontDestroyOnLoad", -1));
        persistent_ = scenes_.front().get();
    }
    return persistent_;
}

Scene* World::FindScene(int buildIndex) const {
    for (auto& s : scenes_)
        if (s->buildIndex() == buildIndex && s.get() != persistent_) return s.get();
    return nullptr;
}

void World::UnloadScene(Scene* scene) {
    if (!scene || scene == persistent_) return;
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    for (System* sys : systemList_) sys->OnSceneUnloading(*scene);
    // A copy, because each destroyed root takes itself out of the scene's own list.
    std::vector<Transform*> roots = scene->roots();
    for (Transform* r : roots) DestroyNow(r->gameObject());
    // Looked up again, since OnDestroy handlers may have added or unloaded scenes and left the
    // iterator stale.
    it = std::find_if(scenes_.begin(), scenes_.end(),
                      [&](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (it != scenes_.end()) {
        graveyardScenes_.push_back(std::move(*it));
        scenes_.erase(it);
    }
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        // There is no break, so the last scene in the list wins; if only the persistent one
        // remains, no scene is active.
        for (auto& s : scenes_)
            if (s.get() != persistent_) activeScene_ = s.get();
    }
}

// --- call lists

void World::CallList::Add(Component* c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items.size());
    items.push_back(c);
}

// Leaves a hole instead of closing the gap, so the other components' slots stay right and a
// running loop skips nobody.
void World::CallList::Remove(int& slot) {
    if (slot < 0) return;
    items[static_cast<size_t>(slot)] = nullptr;
    ++holes;
    slot = -1;
}

// Closes the gaps once at least half the entries are holes: 5 of 10 does it, 4 of 10 does not.
// Order is kept and each slot is rewritten to the new index. Moving entries would upset a walk in
// progress, so RunCallList calls this before its loop.
void World::CallList::Compact(int Component::*slot) {
    if (holes == 0 || holes * 2 < items.size()) return;
    size_t out = 0;
    for (Component* c : items) {
        if (!c) continue;
        c->*slot = static_cast<int>(out);
        items[out++] = c;
    }
    items.resize(out);
    holes = 0;
}

void World::RegisterCallbacks(Component* c) {
    if (c->callbacks_ & Component::kUpdate) update_.Add(c, c->updateSlot_);
    if (c->callbacks_ & Component::kFixedUpdate) fixed_.Add(c, c->fixedSlot_);
    if (c->callbacks_ & Component::kLateUpdate) late_.Add(c, c->lateSlot_);
}

void World::UnregisterCallbacks(Component* c) {
    update_.Remove(c->updateSlot_);
    fixed_.Remove(c->fixedSlot_);
    late_.Remove(c->lateSlot_);
}

void World::QueueStart(Component* c) {
    pendingStart_.emplace_back(c);
}

void World::RunCallList(CallList& list, unsigned bit, void (Component::*fn)(),
                        int Component::*slot) {
    list.Compact(slot);
    // The length is taken once, so a component added during the loop waits for the next run.
    size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        (c->*fn)();
        // The base implementation ran: the component does not override this call.
        if (list.items[i] == c && !(c->callbacks_ & bit)) list.Remove(c->*slot);
    }
}

// Start may queue more components, so batches are taken until none are left. A component that is
// inactive when its turn comes leaves the queue without starting.
void World::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch = std::move(startSpare_);
        batch.clear();
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so a second entry for the same component cannot start it twice.
            c->started_ = true;
            c->Start();
        }
        batch.clear();
        startSpare_ = std::move(batch);
    }
}

// --- destruction

void World::Destroy(Object* object, float delay) {
    if (!object || object->IsDestroyed()) return;
    // Due times are in scaled time: at time 10 a delay of 2 gives 12, and while timeScale is 0
    // that moment does not come. With no delay the object still lives until this frame's deferred
    // destroys.
    deferred_.push_back({object->Handle(), time_.time + std::max(0.0f, delay)});
}

void World::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    DestroyNow(object);
}

// Works in passes over the whole subtree: first all are disabled, then those that woke get
// OnDestroy, and only then are they marked and taken off the call lists. A handler therefore runs
// before this call has marked any of its relatives.
void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> subtree;
        go->CollectSubtree(subtree);
        for (GameObject* g : subtree) g->DeactivateComponents();
        for (GameObject* g : subtree)
            for (size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->IsDestroyed()) continue;
                if (c->awoken_ && c != g->transform_) c->OnDestroy();
            }
        // Unhook from the hierarchy, then retire the memory until the end of the frame.
        go->transform_->DetachFromParent();
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
            GameObject* g = *it;
            for (auto& c : g->components_) {
                UnregisterCallbacks(c.get());
                c->MarkDestroyed();
            }
            g->MarkDestroyed();
        }
        for (GameObject* g : subtree) graveyard_.push_back(g->scene_->TakeObject(g));
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* go = c->gameObject_;
        if (go && c == go->transform_) {
            Log::Warning("a Transform cannot be destroyed on its own; destroy its object instead");
            return;
        }
        c->DoDisable();
        if (c->awoken_) c->OnDestroy();
        UnregisterCallbacks(c);
        c->MarkDestroyed();
        if (go) {
            // The move leaves the owner with a null slot, which must be cleared away right after,
            // before anything walks components_ again.
            for (auto& owned : go->components_)
                if (owned.get() == c) graveyardComponents_.push_back(std::move(owned));
            go->RemoveDestroyedComponentSlots();
        }
    }
}

void World::RunDeferredDestroys() {
    if (!deferred_.empty()) {
        std::vector<DeferredDestroy> due = std::move(dueSpare_);
        due.clear();
        size_t kept = 0;
        // Due entries are split off first, because DestroyNow can lead to Destroy calls that grow
        // deferred_; those wait for the next frame. At time 10, entries due at 9, 12 and 10 leave
        // only 12, moved to the front.
        for (auto& d : deferred_) {
            if (d.dueTime <= time_.time)
                due.push_back(d);
            else
                deferred_[kept++] = d;
        }
        deferred_.resize(kept);
        for (auto& d : due)
            if (Object* o = d.handle->object) DestroyNow(o);
        due.clear();
        dueSpare_ = std::move(due);
    }
    // Emptied even when nothing was due, since DestroyImmediate and UnloadScene fill these too.
    graveyardComponents_.clear();
    graveyard_.clear();
    graveyardScenes_.clear();
}

// --- the frame

// Systems may be added or removed from inside another system's hook (a scene load that wakes a
// component which installs a system): walk a copy, and skip systems removed meanwhile.
template <typename F>
void World::ForEachSystem(F&& f) {
    if (systemSnapshots_.size() <= systemDepth_) systemSnapshots_.resize(systemDepth_ + 1);
    // By index: a nested walk may grow systemSnapshots_ and move the vectors in it.
    const size_t depth = systemDepth_++;
    // Each nesting depth has its own copy, so an inner walk leaves the outer one's list intact. A
    // system added meanwhile waits for the next walk.
    systemSnapshots_[depth] = systemList_;
    for (size_t i = 0; i < systemSnapshots_[depth].size(); ++i) {
        System* s = systemSnapshots_[depth][i];
        if (std::find(systemList_.begin(), systemList_.end(), s) != systemList_.end()) f(s);
    }
    --systemDepth_;
}

void World::Tick(float dt) {
    if (!(dt >= 0)) dt = 0;  // negative or NaN
    // The cap comes before timeScale: with a maximum of 0.1, a 0.5 s hitch counts as 0.1 s, which
    // at timeScale 2 adds 0.2 s of game time.
    dt = std::min(dt, time_.maximumDeltaTime);
    time_.realtimeSinceStartup = realtime_ ? realtime_() : time_.realtimeSinceStartup + dt;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    float scaled = dt * time_.timeScale;
    accumulator_ += scaled;

    RunStarts();
    const double step = time_.fixedDeltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays for later frames. The
    // 1e-9 lets a sum that rounding left just short count as a full step. A step of 0 would loop
    // forever, so it runs none.
    while (step > 0 && accumulator_ + 1e-9 >= step) {
        accumulator_ -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        RunCallList(fixed_, Component::kFixedUpdate, &Component::FixedUpdate,
                    &Component::fixedSlot_);
        ForEachSystem([&](System* s) { s->FixedStep(static_cast<float>(step)); });
        // Game time has not advanced yet, so routines resumed in fixed steps see the previous
        // frame's time.
        routines_->SetClock(time_.time, time_.unscaledTime);
        routines_->ResumeFixedStep();
        time_.inFixedStep = false;
        RunStarts();
    }

    time_.time += scaled;
    time_.deltaTime = scaled;
    ++time_.frameCount;
    ForEachSystem([&](System* s) { s->PreUpdate(); });
    RunStarts();
    RunCallList(update_, Component::kUpdate, &Component::Update, &Component::updateSlot_);
    routines_->ResumeFrame(time_.time, time_.unscaledTime);
    RunCallList(late_, Component::kLateUpdate, &Component::LateUpdate, &Component::lateSlot_);
    ForEachSystem([&](System* s) { s->UiPass(); });
    routines_->SetClock(time_.time, time_.unscaledTime);
    routines_->ResumeEndOfFrame();
    RunDeferredDestroys();
    ForEachSystem([&](System* s) { s->FrameEnd(); });
    // The share of a fixed step left over: 0.01 of 0.02 gives 0.5.
    float alpha = step > 0 ? static_cast<float>(accumulator_ / step) : 0.0f;
    ForEachSystem([&](System* s) { s->Draw(alpha); });
}

// --- systems

void World::AddSystem(System* system, int order) {
    // Adding a system again changes its order instead of listing it twice; systems of equal order
    // run in the order they were added.
    RemoveSystem(system);
    systems_.emplace_back(order, system);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    systemList_.clear();
    for (auto& [o, s] : systems_) systemList_.push_back(s);
}

void World::RemoveSystem(System* system) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [&](const auto& p) { return p.second == system; }),
                   systems_.end());
    systemList_.erase(std::remove(systemList_.begin(), systemList_.end(), system),
                      systemList_.end());
}

// --- application events

template <typename F>
static void ForEachActiveComponent(const World& w, F&& f) {
    // Targets are gathered first because a handler may destroy others or change the object lists.
    // One destroyed meanwhile is skipped; one that was only disabled still gets the event.
    std::vector<Ref<Component>> targets;
    w.ForEachObject(
        [&](GameObject* go) {
            for (auto& c : go->components())
                if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
        },
        false);
    for (auto& r : targets)
        if (Component* c = r.Get()) f(c);
}

void World::SendApplicationFocus(bool focused) {
    ForEachActiveComponent(*this, [&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::SendApplicationPause(bool paused) {
    ForEachActiveComponent(*this, [&](Component* c) { c->OnApplicationPause(paused); });
}
void World::SendApplicationQuit() {
    ForEachActiveComponent(*this, [&](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace engine
