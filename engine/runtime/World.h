#pragma once
// The running game: loaded scenes, the frame loop, time and the per-frame call lists.
//
// Frame order of Tick(dt) (docs/frame-order.md): clamp dt to 0.1 s before accumulating; run
// fixed steps of 0.02 s of game time while the accumulator allows (FixedUpdate, then the
// systems' physics step with its trigger and collision callbacks, then NextFixedStep routines);
// pending Start calls; Update; resumed routines; LateUpdate; the systems' UI pass; end-of-frame
// routines; deferred destroys; the systems' frame end (preference flush); drawing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"

namespace engine {

class RoutineScheduler;

// Engine services hooked into the frame (physics, UI, audio, preferences, rendering).
class System {
public:
    virtual ~System() = default;
    virtual void FixedStep(float /*dt*/) {}  // physics step, after FixedUpdate
    virtual void PreUpdate() {}              // input sampling, before Update
    virtual void UiPass() {}                 // after LateUpdate
    virtual void FrameEnd() {}               // after deferred destroys: commits, audio
    virtual void Draw(float /*interpolation*/) {}
    // Called when a scene is about to be unloaded (drop caches that point into it).
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

struct TimeState {
    double time = 0;          // scaled game time since start-up
    double unscaledTime = 0;  // real (unscaled) frame time since start-up
    double fixedTime = 0;
    double levelLoadTime = 0;  // `time` when the last single scene load finished
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 0.1f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double realtimeSinceStartup = 0;  // wall time, from the real clock unless injected
};

class World {
public:
    static World& Get();
    // Destroys every scene and object, clears the call lists and resets time. For tests and
    // for the app's shutdown.
    static void Reset();

    // --- scenes
    Scene* CreateScene(const std::string& name, int buildIndex);
    // Unloads a scene: its objects are disabled and destroyed at once.
    void UnloadScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene* PersistentScene();  // objects that survive scene loads
    Scene* FindScene(int buildIndex) const;
    void MarkLevelLoaded() { time_.levelLoadTime = time_.time; }

    // --- the frame
    void Tick(float dt);
    // Runs the fixed steps that dt allows only (used by tests of the physics step).
    const TimeState& time() const { return time_; }
    TimeState& mutableTime() { return time_; }
    // Real time source for realtimeSinceStartup; default is a steady clock.
    void SetRealtimeSource(std::function<double()> source) { realtime_ = std::move(source); }

    // --- systems
    void AddSystem(System* system, int order);
    void RemoveSystem(System* system);
    const std::vector<System*>& systems() const { return systemList_; }

    // --- objects
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);
    // First component of type T in hierarchy order across loaded scenes.
    template <typename T>
    T* FindFirstObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <typename F>
    void ForEachObject(F&& f, bool includeInactive = true) const {
        for (auto& s : scenes_) s->ForEachObject(f, includeInactive);
    }

    // Application events fan out to every active component.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    RoutineScheduler& routines() { return *routines_; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Per-frame call lists (maintained by Component's lifecycle).
    void RegisterCallbacks(Component* c);
    void UnregisterCallbacks(Component* c);
    void QueueStart(Component* c);

    World();
    ~World();

private:
    struct CallList {
        std::vector<Component*> items;
        size_t holes = 0;
        void Add(Component* c, int& slot);
        void Remove(int& slot);
        void Compact(int Component::*slot);
    };
    void RunCallList(CallList& list, unsigned bit, void (Component::*fn)(), int Component::*slot);
    void RunStarts();
    template <typename F>
    void ForEachSystem(F&& f);
    void RunDeferredDestroys();
    void DestroyNow(Object* object);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    TimeState time_;
    double accumulator_ = 0;
    std::function<double()> realtime_;
    std::vector<std::pair<int, System*>> systems_;
    std::vector<System*> systemList_;
    CallList update_, fixed_, late_;
    std::vector<Ref<Component>> pendingStart_;
    struct DeferredDestroy {
        std::shared_ptr<ObjectHandle> handle;
        double dueTime;
    };
    std::vector<DeferredDestroy> deferred_;
    // Buffers kept between frames, so a frame's bookkeeping allocates nothing: the due
    // destroys, the start batch, and one system snapshot per nesting depth of ForEachSystem.
    std::vector<DeferredDestroy> dueSpare_;
    std::vector<Ref<Component>> startSpare_;
    std::vector<std::vector<System*>> systemSnapshots_;
    size_t systemDepth_ = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // freed at the end of the frame
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::vector<std::unique_ptr<Scene>> graveyardScenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    bool quitRequested_ = false;
};

// Static view of the frame's time, as game code reads it.
struct Time {
    static float deltaTime() {
        auto& t = World::Get().time();
        return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
    }
    static float unscaledDeltaTime() { return World::Get().time().unscaledDeltaTime; }
    static float fixedDeltaTime() { return World::Get().time().fixedDeltaTime; }
    static float timeScale() { return World::Get().time().timeScale; }
    static void SetTimeScale(float s) { World::Get().mutableTime().timeScale = s < 0 ? 0 : s; }
    static float time() { return static_cast<float>(World::Get().time().time); }
    static double timeAsDouble() { return World::Get().time().time; }
    static float unscaledTime() { return static_cast<float>(World::Get().time().unscaledTime); }
    static float fixedTime() { return static_cast<float>(World::Get().time().fixedTime); }
    static float timeSinceLevelLoad() {
        auto& t = World::Get().time();
        return static_cast<float>(t.time - t.levelLoadTime);
    }
    static int64_t frameCount() { return World::Get().time().frameCount; }
    static float realtimeSinceStartup() {
        return static_cast<float>(World::Get().time().realtimeSinceStartup);
    }
};

// Free functions for the calls components make most (destroy, find), so call sites stay short.
inline void Destroy(Object* o, float delay = 0) {
    World::Get().Destroy(o, delay);
}
inline void DestroyImmediate(Object* o) {
    World::Get().DestroyImmediate(o);
}
template <typename T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    return World::Get().FindFirstObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}

template <typename T>
T* World::FindFirstObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    for (auto& s : scenes_) {
        s->ForEachObject(
            [&](GameObject* go) {
                if (found) return;
                for (auto& c : go->components())
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                        found = t;
                        return;
                    }
            },
            includeInactive);
        if (found) return found;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& s : scenes_)
        s->ForEachObject(
            [&](GameObject* go) {
                for (auto& c : go->components())
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
                        out.push_back(t);
            },
            includeInactive);
    return out;
}

}  // namespace engine
