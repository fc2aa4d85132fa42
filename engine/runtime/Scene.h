#pragma once
// A loaded scene: an ordered list of root objects. Scenes own their objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // False while the scene's objects are being created (nothing is awoken yet).
    bool isLoaded() const { return loaded_; }

    // Creates an object; under `parent` when given (it must belong to this scene).
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    const std::vector<Transform*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // Runs Awake/OnEnable for every active object in hierarchy order; called once the loader
    // has created all of the scene's objects. When only a few objects came in since
    // BeginLoading (a copy put into a large scene), only those are visited, in the same order.
    void FinishLoading();
    // Begins building: objects created until FinishLoading are not awoken.
    void BeginLoading() { loaded_ = false; }

    // Root-relative path lookup: "City/Block 1/Car"; null when absent. Inactive objects are found.
    GameObject* FindByPath(const std::string& path) const;

    // Visits every object in hierarchy order (depth first, roots in order).
    template <typename F>
    void ForEachObject(F&& f, bool includeInactive = true) const {
        for (Transform* r : roots_) Visit(r, f, includeInactive);
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class World;

    template <typename F>
    static void Visit(Transform* t, F& f, bool includeInactive) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) return;
        if (go->IsDestroyed()) return;
        f(go);
        for (size_t i = 0; i < t->children().size(); ++i)
            Visit(t->children()[i], f, includeInactive);
    }
    void AddRoot(Transform* t, int index = -1);
    void RemoveRoot(Transform* t);
    std::unique_ptr<GameObject> TakeObject(GameObject* go);
    void AdoptObject(std::unique_ptr<GameObject> go);
    void FreeObject(GameObject* go);
    // Notes an object created, given a component or activated while loading.
    void MarkPending(GameObject* go);
    std::vector<Ref<GameObject>> PendingInHierarchyOrder(std::vector<Ref<GameObject>> pending);

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<Transform*> roots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<GameObject>> pending_;  // since BeginLoading, unless pendingAll_
    bool pendingAll_ = false;               // so many came in that the whole scene is walked
    const std::vector<Ref<GameObject>>* waking_ = nullptr;  // the wake-up under way
    size_t wakingAt_ = 0;
};

}  // namespace engine
