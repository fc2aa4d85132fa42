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
    if (!listenersDirty_ && r->HasVisibilityListeners()) Track(r);
}
void RenderSystem::Unregister(Renderer* r) {
    size_t slot = r->systemSlot_;
    if (slot < renderers_.size() && renderers_[slot].Get() == r) {
        renderers_[slot].Reset();
        ++emptied_;
        if (emptied_ > 64 && emptied_ * 2 > renderers_.size()) CompactRenderers();
    }
    r->systemSlot_ = static_cast<size_t>(-1);
    if (r->tracked_) Untrack(r->trackSlot_);
}

void RenderSystem::Track(Renderer* r) {
    uint32_t slot;
    if (!freeTracked_.empty()) {
        slot = freeTracked_.back();
        freeTracked_.pop_back();
    } else {
        slot = static_cast<uint32_t>(tracked_.size());
        tracked_.emplace_back();
    }
    Tracked& t = tracked_[slot];
    t.system = this;
    t.slot = slot;
    t.renderer.Reset(r);
    t.order = nextOrder_++;
    t.live = true;
    t.kept = true;
    t.Watch(r->transform());
    // Placed at the frame's end, once the pose it came with is settled.
    MarkMoved(slot);
    r->tracked_ = true;
    r->trackSlot_ = slot;
    ++trackedCount_;
    if (r->visible_) visible_.emplace_back(slot, r);  // to be hidden when no camera sees it
}

void RenderSystem::Untrack(uint32_t slot) {
    if (slot >= tracked_.size() || !tracked_[slot].live) return;
    Tracked& t = tracked_[slot];
    if (Renderer* r = t.renderer.Get(); r && r->tracked_ && r->trackSlot_ == slot)
        r->tracked_ = false;
    t.Watch(nullptr);
    index_.Remove(t.id);
    t.id = VisibilityIndex::kNone;
    t.renderer.Reset();
    t.live = false;
    freeTracked_.push_back(slot);
    --trackedCount_;
}

void RenderSystem::BoundsChanged(const Renderer& r) {
    if (r.tracked_) MarkMoved(r.trackSlot_);
}

void RenderSystem::MarkMoved(uint32_t slot) {
    Tracked& t = tracked_[slot];
    if (t.moved) return;  // already queued (a slot used again keeps its place in the queue)
    t.moved = true;
    moved_.push_back(slot);
}

void RenderSystem::PlaceMoved() {
    for (uint32_t slot : moved_) {
        Tracked& t = tracked_[slot];
        t.moved = false;
        Renderer* r = t.live ? t.renderer.Get() : nullptr;
        if (!r) {
            if (t.live) Untrack(slot);  // gone without leaving (the world was reset)
            continue;
        }
        const Bounds b = r->bounds();
        const int layer = r->gameObject()->layer();
        if (t.id == VisibilityIndex::kNone)
            t.id = index_.Insert(b, layer, slot);
        else
            index_.Move(t.id, b, layer);
    }
    moved_.clear();
}

void RenderSystem::RebuildTracked() {
    // Renderers that still listen keep their place in the index; the order is renewed.
    for (Tracked& t : tracked_) t.kept = false;
    CompactRenderers();
    for (auto& ref : renderers_) {
        Renderer* r = ref.Get();
        if (!r->HasVisibilityListeners()) continue;
        if (r->tracked_) {
            Tracked& t = tracked_[r->trackSlot_];
            t.kept = true;
            t.order = nextOrder_++;
        } else {
            Track(r);
        }
    }
    for (Tracked& t : tracked_)
        if (t.live && !t.kept) Untrack(t.slot);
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
    if (trackedCount_ == 0 && visible_.empty()) return;
    PlaceMoved();
    ++frame_;
    seen_.clear();
    for (auto& ref : cameras_) {
        Camera* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const ViewVolume view = ViewVolume::Of(*c);
        index_.Query(view, [&](uint32_t slot) {
            Tracked& t = tracked_[slot];
            if (t.seenFrame == frame_) return;
            Renderer* r = t.renderer.Get();
            if (!r || !r->isActiveAndEnabled()) return;
            if (!c->CanSee(r->bounds(), r->gameObject()->layer())) return;
            t.seenFrame = frame_;
            seen_.emplace_back(slot, r);
        });
    }
    // What changed since the last frame: newly seen ones, and the seen ones now out of view.
    changes_.clear();
    for (auto [slot, r] : seen_)
        if (!r->visible_) changes_.push_back({Ref<Renderer>(r), tracked_[slot].order, true});
    for (auto [slot, r] : visible_) {
        // One that left was hidden on the way; one tracked again is listed from its new place.
        const Tracked& t = tracked_[slot];
        if (!t.live || t.renderer.Get() != r || !r->visible_ || t.seenFrame == frame_) continue;
        changes_.push_back({Ref<Renderer>(r), t.order, false});
    }
    visible_.swap(seen_);
    std::sort(changes_.begin(), changes_.end(),
              [](const Change& a, const Change& b) { return a.order < b.order; });
    // Handlers may enable, disable or destroy renderers: each is looked at again when its
    // turn comes, and a hidden one is never shown.
    std::vector<Change> changes;
    changes.swap(changes_);
    for (Change& change : changes) {
        Renderer* r = change.renderer.Get();
        if (!r) continue;
        if (change.visible && !(r->tracked_ && r->isActiveAndEnabled())) continue;
        r->SetVisible(change.visible);
    }
    changes.clear();
    changes_.swap(changes);  // keeps the storage for the next frame
}

void RenderSystem::FrameEnd() {
    UpdateVisibility();
}

}  // namespace engine
