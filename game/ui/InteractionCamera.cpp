/*
 * Projects a world point to screen pixels with a pinhole model built from the object's position,
 * rotation and vertical field of view.
 */
#include "game/ui/InteractionCamera.h"

#include <cmath>

#include "engine/ui/UI.h"

namespace game {

engine::Vector3 InteractionCamera::WorldToScreenPoint(engine::Vector3 world) const {
    const engine::Transform* self = transform();
    const engine::Vector3 local = self->rotation().inverse() * (world - self->position());
    const engine::Vector2 screen = engine::UI::ScreenSize();
    const float halfFov = std::clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad;
    // Focal length in pixels: 60 degrees on a 1080-pixel-high screen gives 540 / tan(30), about
    // 935. The clamp above keeps the tangent finite and above zero.
    const float focal = screen.y * 0.5f / std::tan(halfFov);
    // Points on the camera plane would divide by zero; keep them finite.
    const float depth = std::fabs(local.z) < 1e-4f ? (local.z < 0 ? -1e-4f : 1e-4f) : local.z;
    return {screen.x * 0.5f + local.x / depth * focal, screen.y * 0.5f + local.y / depth * focal,
            local.z};
}

}  // namespace game
