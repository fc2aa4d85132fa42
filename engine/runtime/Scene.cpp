#include "engine/runtime/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    roots_.clear();
    objects_.clear();
}

GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(name, this);
    GameObject* go = owned.get();
    AdoptObject(std::move(owned));
    if (parent && parent->gameObject()->scene() == this) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        AddRoot(go->transform_);
    }
    return go;
}

void Scene::FinishLoading() {
    loaded_ = true;
    std::vector<Ref<GameObject>> pending;
    pending.swap(pending_);  // Awake may load into this scene again
    bool all = pendingAll_;
    pendingAll_ = false;
    std::vector<Ref<GameObject>> order;
    if (all) {
        ForEachObject([&](GameObject* go) { order.emplace_back(go); }, false);
    } else {
        // Called from a wake-up under way (an Awake put a copy in): what that one has not
        // reached yet wakes now as well, as a walk of the whole scene would wake it.
        if (waking_)
            for (size_t i = wakingAt_ + 1; i < waking_->size(); ++i)
                pending.push_back((*waking_)[i]);
        order = PendingInHierarchyOrder(std::move(pending));
    }
    auto* outer = waking_;
    size_t outerAt = wakingAt_;
    waking_ = &order;
    for (wakingAt_ = 0; wakingAt_ < order.size(); ++wakingAt_)
        if (GameObject* go = order[wakingAt_].Get(); go && go->activeInHierarchy())
            go->ActivateComponents();
    waking_ = outer;
    wakingAt_ = outerAt;
}

GameObject* Scene::FindByPath(const std::string& path) const {
    size_t start = path.find_first_not_of('/');
    if (start == std::string::npos) return nullptr;
    size_t slash = path.find('/', start);
    std::string first =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    // Several roots can share a name: the first one that holds the rest of the path wins.
    for (Transform* r : roots_) {
        if (r->IsDestroyed() || r->gameObject()->name() != first) continue;
        if (Transform* t = rest.empty() ? r : r->Find(rest)) return t->gameObject();
    }
    return nullptr;
}

void Scene::AddRoot(Transform* t, int index) {
    if (index < 0 || index > static_cast<int>(roots_.size()))
        roots_.push_back(t);
    else
        roots_.insert(roots_.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end());
}

std::unique_ptr<GameObject> Scene::TakeObject(GameObject* go) {
    size_t slot = go->sceneSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return owned;
}

void Scene::AdoptObject(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->sceneSlot_ = objects_.size();
    GameObject* adopted = go.get();
    objects_.push_back(std::move(go));
    MarkPending(adopted);
}

void Scene::MarkPending(GameObject* go) {
    if (loaded_ || pendingAll_) return;
    // A scene load (most of the scene is new): walking it all is cheaper than sorting.
    if (pending_.size() > 64 + objects_.size() / 4) {
        pendingAll_ = true;
        pending_.clear();
        return;
    }
    pending_.emplace_back(go);
}

std::vector<Ref<GameObject>> Scene::PendingInHierarchyOrder(std::vector<Ref<GameObject>> pending) {
    // Each object's place in the depth-first walk: its root's index, then the child index at
    // every level down. Objects under an inactive or destroyed parent are left out, as the
    // walk leaves them out.
    struct Placed {
        std::vector<size_t> path;
        GameObject* go;
    };
    std::vector<Placed> placed;
    for (auto& r : pending) {
        GameObject* go = r.Get();
        if (!go || go->scene() != this || !go->activeInHierarchy()) continue;
        Placed p{{}, go};
        bool reachable = true;
        for (Transform* t = go->transform(); t; t = t->parent()) {
            if (t->gameObject()->IsDestroyed()) reachable = false;
            Transform* up = t->parent();
            const auto& siblings = up ? up->children() : roots_;
            auto at = std::find(siblings.begin(), siblings.end(), t);
            if (at == siblings.end()) reachable = false;
            p.path.push_back(static_cast<size_t>(at - siblings.begin()));
        }
        if (!reachable) continue;
        std::reverse(p.path.begin(), p.path.end());
        placed.push_back(std::move(p));
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.path < b.path; });
    std::vector<Ref<GameObject>> order;
    for (size_t i = 0; i < placed.size(); ++i)
        if (i == 0 || placed[i].go != placed[i - 1].go) order.emplace_back(placed[i].go);
    return order;
}

void Scene::FreeObject(GameObject* go) {
    TakeObject(go).reset();
}

}  // namespace engine
