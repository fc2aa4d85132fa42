// SceneManager::Instantiate: copies of templates (built from their data) and of live objects
// (every registered field written through the registry and read back).
//
// Either way the copy is built while its scene holds back Awake, and is awoken only once every
// field and reference is in place; a copy that fails is destroyed before anything woke.
#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {

// A parent decides the scene; without one it is the active scene. If none is active, an empty
// "Untitled" scene is created and activated, so a second call with the same parent gets the same
// scene.
Scene* TargetScene(Transform* parent) {
    if (parent) return parent->gameObject()->scene();
    World& w = World::Get();
    if (!w.ActiveScene()) w.SetActiveScene(w.CreateScene("Untitled", -1));
    return w.ActiveScene();
}

// Holds back Awake in `scene` while a copy is built; wakes what was built when released.
class HoldAwake {
public:
    // wasLoaded_ is set in the initializer list, before the body calls BeginLoading; read later,
    // it could not tell whether this guard started the load.
    explicit HoldAwake(Scene* scene) : scene_(scene), wasLoaded_(scene->isLoaded()) {
        scene->BeginLoading();
    }
    ~HoldAwake() {
        // A scene that was already loading is left to whoever began that load. Guards can
        // therefore nest, and only the outermost one finishes.
        if (wasLoaded_) scene_->FinishLoading();
    }
    HoldAwake(const HoldAwake&) = delete;
    HoldAwake& operator=(const HoldAwake&) = delete;

private:
    Scene* scene_;
    bool wasLoaded_;
};

void Fail(const std::string& message, std::string* error) {
    Log::Error(message);
    if (error) *error = message;
}

struct CopyJob {
    SceneReadContext ctx;
    std::string error;
    GameObject* root = nullptr;  // the first object created, so a failed copy can be removed
};

// Copies one object, then its components, then its children by recursion. Null means job.error is
// set; the objects made so far stay in the scene under job.root for the caller to remove.
GameObject* CopyTree(const GameObject& src, Scene* scene, Transform* parent, CopyJob& job) {
    GameObject* dst = scene->CreateGameObject(src.name(), parent);
    if (!job.root) job.root = dst;
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    Transform* st = src.transform();
    dst->transform()->SetLocalPosition(st->localPosition());
    dst->transform()->SetLocalRotation(st->localRotation());
    dst->transform()->SetLocalScale(st->localScale());
    dst->SetActive(src.activeSelf());
    job.ctx.objectPath = dst->transform()->Path();
    for (auto& c : src.components()) {
        // The new object already has a transform, filled in above, so the source's transform must
        // not be added as a second one.
        if (c.get() == st || c->IsDestroyed()) continue;
        const TypeInfo* info = TypeRegistry::Get().TypeOf(*c);
        if (!info || !info->createComponent) {
            job.error = "object '" + st->Path() + "': component '" + c->TypeName() +
                        "' is not registered, so it cannot be copied";
            return nullptr;
        }
        Component* copy = dst->AddComponentInstance(info->createComponent());
        copy->SetEnabled(c->enabled());
        void* from = info->castFromComponent(c.get());
        void* to = info->castFromComponent(copy);
        for (const FieldInfo& f : info->fields) {
            job.ctx.field = info->name + "." + f.name;
            job.ctx.failedField.clear();
            std::string why;
            // The value goes through the same JSON form that scene data uses. A reference that has
            // to wait is kept in job.ctx until Copy calls RunDeferred.
            if (!f.read(to, f.write(from), job.ctx, why)) {
                job.error = job.ctx.MakeError(why).ToString();
                return nullptr;
            }
        }
    }
    for (Transform* child : st->children())
        if (!child->IsDestroyed() && !CopyTree(*child->gameObject(), scene, dst->transform(), job))
            return nullptr;
    return dst;
}

}  // namespace

GameObject* SceneManager::Instantiate(const TemplateRef& source, Transform* parent,
                                      std::string* error) {
    Scene* scene = TargetScene(parent);
    SceneBuilder builder(dataRoot_);
    // Parsing comes before the hold and before Begin, so a bad template fails with no object
    // created.
    if (!builder.ParseTemplate(source.name)) {
        Fail("Instantiate: " + builder.error().ToString(), error);
        return nullptr;
    }
    HoldAwake hold(scene);
    builder.Begin(scene, parent);
    // Each job creates one object and totalObjects() counts them all, so this budget lets Step
    // empty the queue: a template of 3 objects gets a budget of 4.
    bool ok = builder.Step(builder.totalObjects() + 1) && builder.Finish();
    GameObject* root = builder.roots().empty() ? nullptr : builder.roots().front().Get();
    if (!ok || !root) {
        // Runs while the hold is still in place, so the half-built roots are gone before the scene
        // finishes loading.
        for (auto& r : builder.roots())
            if (r) DestroyImmediate(r.Get());
        Fail("Instantiate: " + builder.error().ToString(), error);
        return nullptr;
    }
    return root;
}

GameObject* SceneManager::Instantiate(const TemplateRef& source, Vector3 position,
                                      Quaternion rotation, Transform* parent, std::string* error) {
    // Placed before it wakes, so Awake already sees its pose.
    Scene* scene = TargetScene(parent);
    GameObject* go = nullptr;
    {
        // The inner Instantiate has a guard of its own, but it finds the scene already loading, so
        // waking waits until this block ends and the pose is set.
        HoldAwake hold(scene);
        go = Instantiate(source, parent, error);
        if (go) go->transform()->SetPositionAndRotation(position, rotation);
    }
    return go;
}

GameObject* SceneManager::Instantiate(const GameObject& original, Transform* parent,
                                      std::string* error) {
    return Copy(original, parent, error);
}

GameObject* SceneManager::Instantiate(const GameObject& original, Vector3 position,
                                      Quaternion rotation, Transform* parent, std::string* error) {
    Scene* scene = TargetScene(parent);
    GameObject* go = nullptr;
    {
        HoldAwake hold(scene);
        go = Copy(original, parent, error);
        if (go) go->transform()->SetPositionAndRotation(position, rotation);
    }
    return go;
}

GameObject* SceneManager::Copy(const GameObject& original, Transform* parent, std::string* error) {
    if (original.IsDestroyed()) {
        Fail("Instantiate: the original object was destroyed", error);
        return nullptr;
    }
    Scene* scene = TargetScene(parent);
    HoldAwake hold(scene);
    CopyJob job;
    job.ctx.file = "<copy of " + original.transform()->Path() + ">";
    // The resolver is made before the copy exists, so it shares this empty reference, which is
    // filled once the tree is complete.
    auto copyRoot = std::make_shared<Ref<GameObject>>();
    const std::string sourcePath = original.transform()->Path();
    Scene* sourceScene = original.scene();
    // References into the copied tree follow the copy; the rest keep their targets.
    job.ctx.resolver = [copyRoot, sourcePath, sourceScene](const std::string& path) -> GameObject* {
        GameObject* root = copyRoot->Get();
        if (root && path == sourcePath) return root;
        // The '/' test keeps siblings with a longer name out. With sourcePath "Room/Lamp",
        // "Room/Lamp/Bulb" becomes Find("Bulb") under the copy, while "Room/Lamp2" has '2' at
        // index 9 and is looked up in the source scene.
        if (root && path.size() > sourcePath.size() &&
            path.compare(0, sourcePath.size(), sourcePath) == 0 && path[sourcePath.size()] == '/') {
            Transform* t = root->transform()->Find(path.substr(sourcePath.size() + 1));
            return t ? t->gameObject() : nullptr;
        }
        return sourceScene ? sourceScene->FindByPath(path) : nullptr;
    };
    std::filesystem::path dataRoot = dataRoot_;
    job.ctx.templateExists = [dataRoot](const std::string& name, std::string& why) {
        TemplateLibrary library(dataRoot);
        return library.Load(name, why) != nullptr;
    };
    GameObject* root = CopyTree(original, scene, parent, job);
    if (!root) {
        // CopyTree returned null, so the partial tree can only be reached through job.root.
        if (job.root) DestroyImmediate(job.root);
        Fail("Instantiate: " + job.error, error);
        return nullptr;
    }
    // Must come before RunDeferred; with copyRoot still empty, references into the tree would
    // resolve to the original's objects.
    copyRoot->Reset(root);
    SceneError err;
    if (!job.ctx.RunDeferred(err)) {
        DestroyImmediate(root);
        Fail("Instantiate: " + err.ToString(), error);
        return nullptr;
    }
    return root;
}

}  // namespace engine
