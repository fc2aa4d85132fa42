#pragma once
// Turns scene and template JSON (see docs/scene-format.md) into objects, in three phases so a
// load can spread over frames:
//   1. Parse   — read the file and every template it uses; check the tree's shape and size.
//   2. Step    — create objects in batches: name, flags, pose, components and their fields.
//   3. Finish  — apply template overrides, then resolve references and notification bindings.
// Nothing is awoken here: the caller builds into a scene that is loading (or discards it when
// a phase fails) and publishes it afterwards. The first problem stops the build with one message.
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Scene.h"
#include "engine/scene/SceneReadContext.h"

namespace engine {

class TypeInfo;

// Parsed template files by name, read from "templates/<name>.json" under the data root.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path dataRoot) : root_(std::move(dataRoot)) {}
    // The template's root object node, or null with `error` set.
    const nlohmann::json* Load(const std::string& name, std::string& error);
    static std::string FileOf(const std::string& name) { return "templates/" + name + ".json"; }
    // Template names are paths under the data root: no "..", no absolute paths.
    static bool IsSafeName(const std::string& name);

private:
    std::filesystem::path root_;
    std::map<std::string, nlohmann::json> loaded_;
};

// Reads a whole file as text; false with `error` when it cannot be read.
bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error);

class SceneBuilder {
public:
    // Most levels of hierarchy and most objects one file (templates included) may create.
    static constexpr int kMaxDepth = 128;
    static constexpr size_t kMaxObjects = 200000;

    explicit SceneBuilder(std::filesystem::path dataRoot);

    // Phase 1 for a scene file (`file` relative to the data root) or scene text.
    bool ParseFile(const std::string& file);
    bool ParseText(const std::string& fileLabel, std::string_view text);
    // Phase 1 for one template instance (Instantiate).
    bool ParseTemplate(const std::string& name);

    // The scene's "name", else the file name without folder and extension.
    const std::string& sceneName() const { return sceneName_; }
    size_t totalObjects() const { return total_; }

    // Phase 2: creates objects into `scene`; template instances go under `parent`.
    void Begin(Scene* scene, Transform* parent = nullptr);
    // Creates up to `maxObjects` more objects; false once the build has failed.
    bool Step(size_t maxObjects);
    bool allCreated() const { return queue_.empty(); }
    // Phase 3; false on failure.
    bool Finish();

    float progress() const {
        return total_ ? static_cast<float>(created_) / static_cast<float>(total_) : 1.0f;
    }
    bool failed() const { return failed_; }
    const SceneError& error() const { return error_; }
    // The objects created at the top of the build (scene roots, or the template instance).
    const std::vector<Ref<GameObject>>& roots() const { return roots_; }

private:
    struct TemplateScope;
    struct Job {
        const nlohmann::json* node;  // an object node, or a template instance node
        Ref<Transform> parent;
        bool hasParent = false;
        PathResolver resolver;  // scope of the file the node is written in
        std::string file;
        std::string where;  // "objects[2].children[0]" until the object exists
        bool topLevel = false;
    };
    struct Override {
        const nlohmann::json* list;
        Ref<GameObject> root;
        PathResolver resolver;
        std::string file;
    };

    bool Fail(SceneError error);
    bool FailAt(const std::string& file, const std::string& where, const std::string& message);
    bool CountTree(const nlohmann::json& node, const std::string& file, const std::string& where,
                   int depth, std::vector<std::string>& templateStack);
    bool RunJob(const Job& job);
    GameObject* CreateObject(const nlohmann::json& node, const Job& job,
                             const nlohmann::json* instance, const PathResolver& fieldScope);
    bool ApplyObjectProperties(GameObject* go, const nlohmann::json& node, bool isInstance);
    bool ApplyTransform(GameObject* go, const nlohmann::json& t);
    bool AddComponents(GameObject* go, const nlohmann::json& list);
    bool ReadFields(void* instance, const TypeInfo& type, const nlohmann::json& fields);
    void QueueChildren(const nlohmann::json* children, Transform* parent,
                       const PathResolver& resolver, const std::string& file,
                       const std::string& where);
    bool ApplyOverrides(const Override& o);

    std::filesystem::path dataRoot_;
    TemplateLibrary templates_;
    nlohmann::json sceneJson_;
    std::string sceneFile_;
    std::string sceneName_;
    std::string rootTemplate_;  // set by ParseTemplate
    size_t total_ = 0;
    size_t created_ = 0;
    Scene* scene_ = nullptr;
    std::deque<Job> queue_;
    std::vector<Override> overrides_;
    std::vector<Ref<GameObject>> roots_;
    SceneReadContext ctx_;
    bool failed_ = false;
    SceneError error_;
};

}  // namespace engine
