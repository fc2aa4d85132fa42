#pragma once
// The render model in the frame: at the frame's end (after every Update and deferred destroy)
// it decides which renderers any enabled camera sees and sends OnBecameVisible /
// OnBecameInvisible to the object's components once per change. The front end draws later.
//
// Only renderers somebody listens to are culled here (Renderer::HasVisibilityListeners), on
// their cached bounds; the rest cost nothing per frame, so a headless run with no listener
// never culls. The list is rebuilt only when listeners come or go (or renderers leave); a
// renderer that comes joins it at once.
//
// It installs itself from the first Camera's or Renderer's Update (never from inside another
// system's hook).
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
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
    // Renderers culled at each frame's end (those with listeners).
    size_t trackedCount() const { return tracked_.size(); }

    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Renderer* r);
    void Unregister(Renderer* r);

private:
    void RebuildTracked();
    // Drops the emptied places of the renderer list (order kept).
    void CompactRenderers();

    std::vector<Ref<Camera>> cameras_;
    // In registration order. Leaving empties a place (found through the renderer's slot), so
    // renderers coming and going cost the same in a large scene as in a small one.
    std::vector<Ref<Renderer>> renderers_;
    size_t emptied_ = 0;
    std::vector<Ref<Renderer>> tracked_;
    bool listenersDirty_ = true;
    uint64_t componentsVersion_ = 0;
};

}  // namespace engine
