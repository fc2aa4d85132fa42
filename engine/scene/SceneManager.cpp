/*
 * Runs scene loads and unloads for the current World, at once or spread over frames. A synchronous
 * load builds the whole scene in one call; an asynchronous one waits in `pending_` until
 * `PreUpdate` brings it to the front, and `Advance` then moves it from parsing through creation to
 * activation. Both paths end in `Publish`, which replaces old scenes and wakes the new one, so a
 * build that fails earlier leaves the open scenes alone. `Get` checks on each call that the
 * manager is hooked into the World that is current now.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneBuilder.h"

#ifndef CD_DEFAULT_DATA_DIR
#define CD_DEFAULT_DATA_DIR "data"
#endif

namespace engine {

// One queued load or unload. `op` is shared with the caller, so the handle stays valid after the
// entry leaves the queue. Unloads use only `kind`, `op` and `buildIndex`; they have no stages.
struct SceneManager::Pending {
    enum class Kind { Load, Unload } kind = Kind::Load;
    enum class Stage { Parse, Create, Activate } stage = Stage::Parse;
    AsyncOperationPtr op = std::make_shared<AsyncOperation>();
    std::string file;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::unique_ptr<SceneBuilder> builder;
    Scene* scene = nullptr;  // owned by the World; still loading until published
};

namespace {
constexpr int kSystemOrder = -1000;  // before input and game systems: a load wakes before Update
constexpr float kParsedProgress = 0.1f;
constexpr float kCreatedProgress = 0.9f;

void Report(const std::string& message, std::string* error) {
    Log::Error(message);
    if (error) *error = message;
}
}  // namespace

SceneManager::SceneManager() : dataRoot_(CD_DEFAULT_DATA_DIR) {}
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
    static SceneManager manager;
    manager.EnsureHooked();
    return manager;
}

void SceneManager::EnsureHooked() {
    World& w = World::Get();
    const auto& systems = w.systems();
    // The World's own system list decides whether the manager is hooked, so a World that was reset
    // is noticed on the next `Get`.
    if (std::find(systems.begin(), systems.end(), this) != systems.end()) return;
    // A fresh World (tests reset it): nothing pending or subscribed belongs to it any more.
    ResetForNewWorld();
    w.AddSystem(this, kSystemOrder);
    hookedWorld_ = &w;
}

// Drops only what belonged to the old World. The data root, build list and `batchSize` carry over.
void SceneManager::ResetForNewWorld() {
    pending_.clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
}

void SceneManager::SetDataRoot(std::filesystem::path root) {
    dataRoot_ = std::move(root);
    // Forgetting the list makes the next `buildList()` read it from the new root. Queued loads
    // that have not been parsed yet also use the new root, since they read `dataRoot_` when their
    // turn comes.
    buildListLoaded_ = false;
    buildList_ = BuildList{};
}

bool SceneManager::LoadBuildList(const std::string& file, std::string* error) {
    std::string why;
    // Set before the read, so a missing or bad file is reported once and not read again on each
    // `buildList()` call. Another attempt takes an explicit `LoadBuildList` or a new data root.
    buildListLoaded_ = true;
    if (!buildList_.Load(dataRoot_, file, why)) {
        Report("build list: " + why, error);
        return false;
    }
    return true;
}

const BuildList& SceneManager::buildList() {
    if (!buildListLoaded_) LoadBuildList("build.json");
    return buildList_;
}

// --- synchronous loads

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode, std::string* error) {
    if (!buildList().Contains(buildIndex)) {
        Report("LoadScene: build index " + std::to_string(buildIndex) +
                   " is not in the build list (" + std::to_string(buildList().count()) + " scenes)",
               error);
        return nullptr;
    }
    return BuildSync(buildList().FileOf(buildIndex), buildIndex, mode, error);
}

Scene* SceneManager::LoadSceneFile(const std::string& file, LoadSceneMode mode, std::string* error,
                                   int buildIndex) {
    return BuildSync(file, buildIndex, mode, error);
}

Scene* SceneManager::BuildSync(const std::string& file, int buildIndex, LoadSceneMode mode,
                               std::string* error) {
    SceneBuilder builder(dataRoot_);
    // Parsing comes before `CreateScene`, so a file refused here leaves no scene to remove.
    if (!builder.ParseFile(file)) {
        Report(builder.error().ToString(), error);
        return nullptr;
    }
    Scene* scene = World::Get().CreateScene(builder.sceneName(), buildIndex);
    scene->BeginLoading();
    builder.Begin(scene);
    // One step with a limit above the object count does the whole build; the extra one keeps the
    // limit above zero for a file with no objects.
    if (!builder.Step(builder.totalObjects() + 1) || !builder.Finish()) {
        // Goes straight to the World rather than through `UnloadNow`: the scene was never
        // published, so `sceneUnloaded` must not fire for it.
        World::Get().UnloadScene(scene);
        Report(builder.error().ToString(), error);
        return nullptr;
    }
    return Publish(scene, mode);
}

// Makes a fully built scene live. The order matters: old scenes go first, then the active scene is
// set, then `FinishLoading` runs, so code woken by it already sees the new scene as active.
// `sceneLoaded` fires last.
Scene* SceneManager::Publish(Scene* scene, LoadSceneMode mode) {
    World& w = World::Get();
    if (mode == LoadSceneMode::Single) {
        Scene* persistent = w.PersistentScene();
        // Collected first because unloading changes the list being walked. The persistent scene
        // and scenes still loading are kept.
        std::vector<Scene*> old;
        for (auto& s : w.scenes())
            if (s.get() != scene && s.get() != persistent && s->isLoaded()) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(s);
        w.SetActiveScene(scene);
    } else if (Scene* persistent = w.PersistentScene();
               !w.ActiveScene() || w.ActiveScene() == persistent) {
        // An additive load takes over as active scene only when there is none or the persistent
        // scene holds that place; otherwise the current one stays.
        w.SetActiveScene(scene);
    }
    scene->FinishLoading();
    if (mode == LoadSceneMode::Single) w.MarkLevelLoaded();
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

void SceneManager::UnloadNow(Scene* scene) {
    // Copied before the unload, since listeners are told about the scene after it is gone.
    SceneInfo info{scene->name(), scene->buildIndex()};
    World::Get().UnloadScene(scene);
    sceneUnloaded.Invoke(info);
}

bool SceneManager::UnloadScene(int buildIndex) {
    Scene* persistent = World::Get().PersistentScene();
    for (auto& s : World::Get().scenes())
        if (s->buildIndex() == buildIndex && s.get() != persistent && s->isLoaded()) {
            // Returning right after the unload matters, as the loop must not go on over a changed
            // list. If the same index is loaded twice, one call removes just the first.
            UnloadNow(s.get());
            return true;
        }
    return false;
}

bool SceneManager::IsLoaded(int buildIndex) const {
    for (auto& s : World::Get().scenes())
        if (s->buildIndex() == buildIndex && s->name() != "DontDestroyOnLoad" && s->isLoaded())
            return true;
    return false;
}

// Accepts only a loaded scene of this World. The pointer is matched against the World's list
// before it is dereferenced, so null or a scene already unloaded gives false.
bool SceneManager::SetActiveScene(Scene* scene) {
    World& w = World::Get();
    for (auto& s : w.scenes())
        if (s.get() == scene && scene->isLoaded()) {
            w.SetActiveScene(scene);
            return true;
        }
    return false;
}

// --- asynchronous operations

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!buildList().Contains(buildIndex)) {
        // A bad index yields an operation that is already done and never queued. `completed` is
        // not invoked, as nobody can have subscribed yet; callers check the operation itself.
        auto op = std::make_shared<AsyncOperation>();
        op->buildIndex_ = buildIndex;
        op->done_ = true;
        op->error_ = "LoadSceneAsync: build index " + std::to_string(buildIndex) +
                     " is not in the build list";
        Log::Error(op->error_);
        return op;
    }
    return LoadSceneFileAsync(buildList().FileOf(buildIndex), mode, buildIndex);
}

AsyncOperationPtr SceneManager::LoadSceneFileAsync(const std::string& file, LoadSceneMode mode,
                                                   int buildIndex) {
    auto p = std::make_unique<Pending>();
    p->file = file;
    p->buildIndex = buildIndex;
    p->mode = mode;
    p->op->buildIndex_ = buildIndex;
    AsyncOperationPtr op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

// The index is looked up when the operation reaches the front, not here, so an unload may be
// queued behind the load of the same scene.
AsyncOperationPtr SceneManager::UnloadSceneAsync(int buildIndex) {
    auto p = std::make_unique<Pending>();
    p->kind = Pending::Kind::Unload;
    p->buildIndex = buildIndex;
    p->op->buildIndex_ = buildIndex;
    AsyncOperationPtr op = p->op;
    pending_.push_back(std::move(p));
    return op;
}

void SceneManager::PreUpdate() {
    // Operations run one after another, one step per frame, as the frame loop allows.
    if (pending_.empty()) return;
    // The entry stays at the front while it runs, so operations queued by its callbacks line up
    // behind it.
    if (Advance(*pending_.front())) pending_.pop_front();
}

void SceneManager::Complete(Pending& p, const std::string& error) {
    // The result is stored before `completed` fires, so handlers read the final state. On failure
    // the progress stays where it stopped.
    p.op->done_ = true;
    if (error.empty()) {
        p.op->progress_ = 1.0f;
    } else {
        p.op->error_ = error;
        Log::Error(error);
    }
    p.op->completed.Invoke(*p.op);
}

bool SceneManager::Advance(Pending& p) {
    if (p.kind == Pending::Kind::Unload) {
        World& w = World::Get();
        Scene* persistent = w.PersistentScene();
        for (auto& s : w.scenes())
            if (s->buildIndex() == p.buildIndex && s.get() != persistent && s->isLoaded()) {
                UnloadNow(s.get());
                Complete(p, "");
                return true;
            }
        Complete(p, "UnloadSceneAsync: scene " + std::to_string(p.buildIndex) + " is not loaded");
        return true;
    }
    // Needs `p.builder`, which the parse stage creates first. `p.scene` is still null when parsing
    // itself failed; later failures discard the half-built scene without a `sceneUnloaded` event.
    auto fail = [&] {
        if (p.scene) World::Get().UnloadScene(p.scene);
        p.scene = nullptr;
        Complete(p, p.builder->error().ToString());
        return true;
    };
    switch (p.stage) {
        case Pending::Stage::Parse:
            p.builder = std::make_unique<SceneBuilder>(dataRoot_);
            if (!p.builder->ParseFile(p.file)) return fail();
            p.scene = World::Get().CreateScene(p.builder->sceneName(), p.buildIndex);
            p.scene->BeginLoading();
            p.builder->Begin(p.scene);
            p.op->progress_ = kParsedProgress;
            p.stage = Pending::Stage::Create;
            return false;
        case Pending::Stage::Create:
            // The minimum of one keeps a load moving when `batchSize` is 0. With the default of
            // 32, 250 objects take eight frames after the parsing frame.
            if (!p.builder->Step(std::max<size_t>(batchSize, 1))) return fail();
            // Creation covers the range from 0.1 to 0.9: with half the objects made, progress is
            // 0.1 + 0.8 * 0.5 = 0.5.
            p.op->progress_ =
                kParsedProgress + (kCreatedProgress - kParsedProgress) * p.builder->progress();
            if (!p.builder->allCreated()) return false;
            // Waits for the last batch because a reference may point to any object in the file.
            if (!p.builder->Finish()) return fail();
            p.op->progress_ = kCreatedProgress;
            p.stage = Pending::Stage::Activate;
            // Lets a load go live in the same frame as its last batch when activation is allowed.
            [[fallthrough]];
        case Pending::Stage::Activate:
            // While activation is held back, this stage is retried each frame and everything
            // queued behind it waits too.
            if (!p.op->allowSceneActivation) return false;
            Publish(p.scene, p.mode);
            p.builder.reset();
            Complete(p, "");
            return true;
    }
    return true;
}

}  // namespace engine
