#pragma once
// The render model in the frame: at the frame's end (after every Update and deferred destroy)
// it decides which renderers any enabled camera sees and sends OnBecameVisible /
// OnBecameInvisible to the object's components once per change. The front end draws later.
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

    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Renderer* r);
    void Unregister(Renderer* r);

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Renderer>> renderers_;
};

}  // namespace engine
