/*
 * Creates game objects, keeps their active flags in step with the hierarchy and drives their
 * components through Awake, OnEnable and OnDisable. SetActive leads to UpdateActiveInHierarchy,
 * which activates or deactivates the components of each object whose state changed. While a scene
 * is loading, activation is put off by marking the object as pending with it. Callbacks can
 * destroy or toggle objects, so state is read again after they run.
 */
#include "engine/runtime/GameObject.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {
uint64_t g_visibilityListenersVersion = 1;
}  // namespace

uint64_t Component::visibilityListenersVersion() {
    return g_visibilityListenersVersion;
}

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->callbacks_ = 0;  // a transform has no per-frame work
    // Marked as awoken from the start, so ActivateComponents skips Awake for it.
    t->awoken_ = true;
    t->listensForVisibility_ = false;
    t->listensForContacts_ = false;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : World::Get().ActiveScene();
    if (!scene) {
        scene = World::Get().CreateScene("Untitled", -1);
        World::Get().SetActiveScene(scene);
    }
    return scene->CreateGameObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    World::Get().ForEachObject(
        [&](GameObject* go) {
            // The callback cannot end the walk, so the !found test is what keeps the first match.
            if (!found && go->name() == name) found = go;
        },
        false);
    return found;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("GameObject '" + name_ + "': layer " + std::to_string(layer) +
                     " is outside 0-31; kept " + std::to_string(layer_));
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    transform_->Notify(TransformListener::kLayer, *transform_);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || IsDestroyed()) return;
    activeSelf_ = value;
    Transform* p = transform_->parent();
    // A root counts as having an active parent.
    UpdateActiveInHierarchy(!p || p->gameObject()->activeInHierarchy());
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* c : transform_->children()) c->gameObject()->CollectSubtree(out);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Under an inactive parent, changing activeSelf_ leaves the effective state as it was, so no
    // callbacks run.
    if (now == activeInHierarchy_) return;
    // Flip the flags of the whole affected subtree first, then run the callbacks in hierarchy
    // order, so every Awake/OnEnable sees the final active state.
    std::vector<GameObject*> changed;
    struct Walker {
        static void Run(GameObject* go, bool active, std::vector<GameObject*>& out) {
            bool next = active && go->activeSelf_;
            // An unchanged object ends the descent: a child switched off by its own flag stays
            // inactive, and so does everything below it.
            if (next == go->activeInHierarchy_) return;
            go->activeInHierarchy_ = next;
            out.push_back(go);
            for (Transform* c : go->transform_->children()) Run(c->gameObject(), next, out);
        }
    };
    Walker::Run(this, parentActive, changed);
    // Held as Refs, not raw pointers, so an object that a callback got rid of before its turn
    // reads as null.
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        GameObject* go = r.Get();
        if (!go) continue;
        // An earlier callback may have switched this object back. The nested call has then dealt
        // with it, and running this pass's callbacks would contradict its present state.
        if (now && go->activeInHierarchy_)
            go->ActivateComponents();
        else if (!now && !go->activeInHierarchy_)
            go->DeactivateComponents();
    }
}

void GameObject::ActivateComponents() {
    if (!scene_) return;
    if (!scene_->isLoaded()) {
        scene_->MarkPending(this);  // woken when the load finishes
        return;
    }
    // Indexed, with the size read on each pass, because Awake or OnEnable may add components and
    // reallocate the vector. A component added that way has already been enabled by
    // AddComponentInstance, and DoEnable returns early for it.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsDestroyed()) continue;
        if (!c->awoken_) {
            // Set before the call, so that a nested activation from inside Awake does not run it
            // twice.
            c->awoken_ = true;
            c->Awake();
        }
        // Awake may have deactivated or destroyed the object; the remaining components then wait
        // for a later activation.
        if (!activeInHierarchy_ || IsDestroyed()) return;
        if (c->enabled_ && !c->IsDestroyed()) c->DoEnable();
    }
}

void GameObject::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->IsDestroyed()) c->DoDisable();
    }
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    if (c->listensForVisibility_) ++g_visibilityListenersVersion;
    components_.push_back(std::move(component));
    if (scene_ && !scene_->isLoaded()) scene_->MarkPending(this);
    if (scene_ && scene_->isLoaded() && activeInHierarchy_ && !IsDestroyed()) {
        c->awoken_ = true;
        c->Awake();
        // Checked again because Awake itself may have disabled the component or deactivated its
        // object.
        if (c->enabled_ && activeInHierarchy_ && !c->IsDestroyed()) c->DoEnable();
    }
    return c;
}

void GameObject::RemoveDestroyedComponentSlots() {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
}

void GameObject::DontDestroyOnLoad() {
    Transform* root = transform_->root();
    if (root != transform_) {
        Log::Warning("DontDestroyOnLoad on '" + name_ + "', which is not a root: its root '" +
                     root->gameObject()->name() + "' is kept instead");
    }
    root->gameObject()->MoveToScene(World::Get().PersistentScene());
}

void GameObject::MoveToScene(Scene* target) {
    if (!target || target == scene_) return;
    Scene* from = scene_;
    bool isRoot = transform_->parent() == nullptr;
    if (isRoot) from->RemoveRoot(transform_);
    std::vector<GameObject*> subtree;
    // The whole subtree is listed before the first transfer. Each object then passes from the old
    // scene to the new one, while only a root also changes root lists.
    CollectSubtree(subtree);
    for (GameObject* go : subtree) target->AdoptObject(from->TakeObject(go));
    if (isRoot) target->AddRoot(transform_);
}

}  // namespace engine
