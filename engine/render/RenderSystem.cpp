#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"

namespace engine {
namespace {
constexpr int kRenderSystemOrder = 950;

template <typename T>
void Add(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
    list.emplace_back(item);
}
template <typename T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}
}  // namespace

RenderSystem& RenderSystem::Get() {
    static RenderSystem* system = new RenderSystem();  // never freed: a World may list it at exit
    return *system;
}

void RenderSystem::Install() {
    RenderSystem& system = Get();
    World& world = World::Get();
    const auto& list = world.systems();
    if (std::find(list.begin(), list.end(), &system) == list.end())
        world.AddSystem(&system, kRenderSystemOrder);
}

void RenderSystem::Register(Camera* c) {
    Add(cameras_, c);
}
void RenderSystem::Unregister(Camera* c) {
    Remove(cameras_, c);
}
void RenderSystem::Register(Renderer* r) {
    Unregister(r);  // registered again: it moves to the end
    r->systemSlot_ = renderers_.size();
    renderers_.emplace_back(r);
    // Joins the culled list at its end, where a rebuild would put it too: renderers coming
    // and going (a car's lamps, smoke) cost no walk of every renderer.
    if (!listenersDirty_ && r->HasVisibilityListeners()) {
        r->tracked_ = true;
        tracked_.emplace_back(r);
    }
}
void RenderSystem::Unregister(Renderer* r) {
    size_t slot = r->systemSlot_;
    if (slot < renderers_.size() && renderers_[slot].Get() == r) {
        renderers_[slot].Reset();
        ++emptied_;
        if (emptied_ > 64 && emptied_ * 2 > renderers_.size()) CompactRenderers();
    }
    r->systemSlot_ = static_cast<size_t>(-1);
    if (r->tracked_) {
        Remove(tracked_, r);
        r->tracked_ = false;
    }
}

void RenderSystem::RebuildTracked() {
    for (auto& ref : tracked_)
        if (Renderer* r = ref.Get()) r->tracked_ = false;
    tracked_.clear();
    CompactRenderers();
    for (auto& ref : renderers_) {
        Renderer* r = ref.Get();
        if (!r->HasVisibilityListeners()) continue;
        r->tracked_ = true;
        tracked_.push_back(ref);
    }
    listenersDirty_ = false;
    componentsVersion_ = Component::visibilityListenersVersion();
}

void RenderSystem::CompactRenderers() {
    // Destroyed renderers read null too.
    std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i].Get()->systemSlot_ = i;
    emptied_ = 0;
}

bool RenderSystem::SeenByAnyCamera(const Renderer& r) const {
    Bounds b = r.bounds();
    int layer = r.gameObject()->layer();
    for (auto& ref : cameras_)
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled() && c->CanSee(b, layer)) return true;
    return false;
}

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out;
    for (auto& r : cameras_)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<Renderer*> RenderSystem::renderers() const {
    std::vector<Renderer*> out;
    for (auto& r : renderers_)
        if (Renderer* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* RenderSystem::mainCamera() const {
    auto all = cameras();
    for (Camera* c : all)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

void RenderSystem::UpdateVisibility() {
    if (listenersDirty_ || componentsVersion_ != Component::visibilityListenersVersion())
        RebuildTracked();
    if (tracked_.empty()) return;
    auto enabled = cameras();
    std::vector<Ref<Camera>> cams(enabled.begin(), enabled.end());
    // Work on a snapshot: visibility handlers may enable, disable or destroy renderers.
    std::vector<Ref<Renderer>> snapshot = tracked_;
    for (auto& ref : snapshot) {
        Renderer* r = ref.Get();
        if (!r) continue;
        bool seen = false;
        if (r->isActiveAndEnabled()) {
            Bounds b = r->bounds();
            int layer = r->gameObject()->layer();
            for (auto& c : cams)
                if (c && c->CanSee(b, layer)) {
                    seen = true;
                    break;
                }
        }
        r->SetVisible(seen);
    }
    std::erase_if(tracked_, [](const Ref<Renderer>& r) { return !r; });
}

void RenderSystem::FrameEnd() {
    UpdateVisibility();
}

}  // namespace engine
