#pragma once
// Loads and unloads scenes of the build list, synchronously or over frames, and instantiates
// templates and copies of live objects.
//
// Lifecycle of a load: every object is created and every reference resolved first, into a
// scene that is still loading; only when that succeeded are the old scenes replaced (single
// mode) and the new scene's objects awoken and enabled in hierarchy order. A file that fails
// leaves the open scenes as they were and reports one message.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/World.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

class SceneBuilder;

class SceneManager : public System {
public:
    // The manager of the current World (it hooks itself into the frame on first use).
    static SceneManager& Get();

    // Scenes, templates and the build list are read from here (default: the repository's data/).
    void SetDataRoot(std::filesystem::path root);
    const std::filesystem::path& dataRoot() const { return dataRoot_; }

    // Reads "build.json" (or `file`) under the data root. Called on first use when not before.
    bool LoadBuildList(const std::string& file, std::string* error = nullptr);
    const BuildList& buildList();
    int sceneCountInBuildSettings() { return buildList().count(); }

    // Loads at once; null (with one message logged and in `error`) when the file is refused.
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single,
                     std::string* error = nullptr);
    // A scene file that need not be in the build list (tools, tests); build index -1.
    Scene* LoadSceneFile(const std::string& file, LoadSceneMode mode = LoadSceneMode::Single,
                         std::string* error = nullptr, int buildIndex = -1);
    // Loads over the next frames: parse in the first, then objects in batches of `batchSize`.
    AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationPtr LoadSceneFileAsync(const std::string& file, LoadSceneMode mode,
                                         int buildIndex = -1);
    bool UnloadScene(int buildIndex);
    AsyncOperationPtr UnloadSceneAsync(int buildIndex);

    // Loaded and awoken (a scene still loading does not count).
    bool IsLoaded(int buildIndex) const;
    Scene* GetActiveScene() const { return World::Get().ActiveScene(); }
    bool SetActiveScene(Scene* scene);

    // A copy of a template, under `parent` (or a root of the active scene), awoken at once.
    GameObject* Instantiate(const TemplateRef& source, Transform* parent = nullptr,
                            std::string* error = nullptr);
    GameObject* Instantiate(const TemplateRef& source, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr, std::string* error = nullptr);
    // A copy of a live object tree: every registered field is written and read back; references
    // into the copied tree point at the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            std::string* error = nullptr);
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr, std::string* error = nullptr);

    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<const SceneInfo&> sceneUnloaded;

    size_t batchSize = 32;  // objects created per frame by an asynchronous load

    // System hook: advances the operation at the head of the queue once per frame.
    void PreUpdate() override;

    ~SceneManager() override;

private:
    struct Pending;
    SceneManager();
    void EnsureHooked();
    void ResetForNewWorld();
    bool Advance(Pending& p);  // true when the operation is finished
    void Complete(Pending& p, const std::string& error);
    Scene* Publish(Scene* scene, LoadSceneMode mode);
    void UnloadNow(Scene* scene);
    Scene* BuildSync(const std::string& file, int buildIndex, LoadSceneMode mode,
                     std::string* error);
    GameObject* Copy(const GameObject& original, Transform* parent, std::string* error);

    std::filesystem::path dataRoot_;
    BuildList buildList_;
    bool buildListLoaded_ = false;
    std::deque<std::unique_ptr<Pending>> pending_;
    World* hookedWorld_ = nullptr;
};

}  // namespace engine
