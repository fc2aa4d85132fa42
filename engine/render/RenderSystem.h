#pragma once
// The render model in the frame: at the frame's end (after every Update and deferred destroy)
// it decides which renderers any enabled camera sees and sends OnBecameVisible /
// OnBecameInvisible to the object's components once per change. The front end draws later.
//
// Only renderers somebody listens to are culled here (Renderer::HasVisibilityListeners), on
// their cached bounds; the rest cost nothing per frame, so a headless run with no listener
// never culls. The culled renderers sit in a grid of the ground plan (VisibilityIndex.h), so a
// camera tests only what lies in the parts of the world it may see: still ones are placed
// once, and a renderer whose pose, parent or layer changes is placed again at the next
// frame's end. The list is rebuilt only when listeners come or go; a renderer that comes joins
// it at once. Changes are sent in the order the renderers joined the list.
//
// It installs itself from the first Camera's or Renderer's Update (never from inside another
// system's hook).
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisibilityIndex.h"
#include "engine/runtime/Hierarchy.h"
#include "engine/runtime/World.h"

namespace engine {

class RenderSystem final : public System {
public:
    static RenderSystem& Get();
    static void Install();

    void FrameEnd() override;
    // Recomputes visibility now (also run by FrameEnd).
    void UpdateVisibility();

    Camera* mainCamera() const;
    std::vector<Camera*> cameras() const;  // enabled, in enable order
    std::vector<Renderer*> renderers() const;
    // Whether an enabled camera sees this renderer now.
    bool SeenByAnyCamera(const Renderer& r) const;
    // Something that may listen to visibility came: look for listeners again.
    void ListenersChanged() { listenersDirty_ = true; }
    // A renderer's own box changed without a pose change (a new mesh): placed again.
    void BoundsChanged(const Renderer& r);
    // Renderers culled at each frame's end (those with listeners).
    size_t trackedCount() const { return trackedCount_; }

    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Renderer* r);
    void Unregister(Renderer* r);

private:
    void RebuildTracked();
    // Drops the emptied places of the renderer list (order kept).
    void CompactRenderers();
    void Track(Renderer* r);
    void Untrack(uint32_t slot);
    void MarkMoved(uint32_t slot);
    // Brings renderers that moved (or just joined) into the index.
    void PlaceMoved();

    // One culled renderer. Kept at a fixed address: its watch is told of pose changes.
    struct Tracked final : TransformListener {
        void OnTransformChanged(Transform&, unsigned, const Transform&) override {
            system->MarkMoved(slot);
        }
        RenderSystem* system = nullptr;
        uint32_t slot = 0;
        Ref<Renderer> renderer;
        uint64_t order = 0;  // when it joined the list: changes go out in this order
        VisibilityIndex::Id id = VisibilityIndex::kNone;
        uint64_t seenFrame = 0;
        bool moved = false;
        bool live = false;
        bool kept = false;  // found again by a rebuild
    };
    struct Change {
        Ref<Renderer> renderer;
        uint64_t order;
        bool visible;
    };

    std::vector<Ref<Camera>> cameras_;
    // In registration order. Leaving empties a place (found through the renderer's slot), so
    // renderers coming and going cost the same in a large scene as in a small one.
    std::vector<Ref<Renderer>> renderers_;
    size_t emptied_ = 0;
    std::deque<Tracked> tracked_;
    std::vector<uint32_t> freeTracked_;
    size_t trackedCount_ = 0;
    uint64_t nextOrder_ = 0;
    std::vector<uint32_t> moved_;
    VisibilityIndex index_;
    // Culled renderers seen at the last frame's end, and this frame's work lists.
    std::vector<std::pair<uint32_t, Renderer*>> visible_, seen_;
    std::vector<Change> changes_;
    uint64_t frame_ = 0;
    bool listenersDirty_ = true;
    uint64_t componentsVersion_ = 0;
};

}  // namespace engine
