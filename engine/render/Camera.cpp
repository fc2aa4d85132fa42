/*
 * Converts points between world, viewport and screen space, builds view rays and tests boxes
 * against the view. World points first go into view space, with the camera at the origin and z as
 * depth. Viewport coordinates run from 0 to 1 across the view with 0.5 at the centre, and screen
 * coordinates scale them by the pixel size; z stays the depth throughout. Cameras register with
 * RenderSystem while enabled, and the static lookups ask it.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine {
namespace {
// Keeps points on the camera plane finite: they project as if just in front of (or behind) it.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}
}  // namespace

int Camera::pixelWidth() const {
    return pixelWidth_ > 0 ? pixelWidth_ : Screen::width();
}
int Camera::pixelHeight() const {
    return pixelHeight_ > 0 ? pixelHeight_ : Screen::height();
}
void Camera::SetPixelSize(int width, int height) {
    // Zero or less returns the camera to following the Screen size.
    pixelWidth_ = std::max(0, width);
    pixelHeight_ = std::max(0, height);
}

Vector3 Camera::ToView(Vector3 world) const {
    const Transform* t = transform();
    // Only rotation and position are used, so the transform's own scale does not stretch the view.
    return t->rotation().inverse() * (world - t->position());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = ToView(world);
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = halfH * aspect();
        return {v.x / halfW * 0.5f + 0.5f, v.y / halfH * 0.5f + 0.5f, v.z};
    }
    halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    halfW = halfH * aspect();
    // Only the divisor is clamped; the returned z keeps the true depth. A negative z means the
    // point is behind the camera, where x and y come out mirrored. With a 90 degree field of view,
    // y 2 at depth 4 gives 2 / 4 * 0.5 + 0.5 = 0.75.
    float z = SafeDepth(v.z);
    return {v.x / (z * halfW) * 0.5f + 0.5f, v.y / (z * halfH) * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    // Undoes the perspective divide: viewport y 0.75 at depth 4 with a 90 degree view gives 0.25 *
    // 2 * 1 * 4 = 2. At depth 0 every perspective point lands on the camera position.
    float scale = orthographic ? 1.0f : viewport.z;
    Vector3 local{(viewport.x - 0.5f) * 2.0f * halfW * scale,
                  (viewport.y - 0.5f) * 2.0f * halfH * scale, viewport.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform()->forward()};
    // Points from the camera through the near-plane point, so nearClipPlane must not be 0 here or
    // the direction has no length.
    return {nearPoint, nearPoint - transform()->position()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::CanSee(const Bounds& b, int layer) const {
    if (!cullingMask.Contains(layer)) return false;
    const Transform* t = transform();
    float cull = layerCullDistances[static_cast<size_t>(layer & 31)];
    // 0 leaves the layer without a distance limit. The test uses the box centre, so a large box
    // can be dropped while its near side is still within the distance.
    if (cull > 0) {
        Vector3 toCentre = b.center - t->position();
        float d = layerCullSpherical ? toCentre.magnitude() : Vector3::Dot(toCentre, t->forward());
        if (d > cull) return false;
    }
    // The box is out when all its corners lie outside one of the six view planes.
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        Vector3 c = b.center + Vector3{(i & 1) ? b.extents.x : -b.extents.x,
                                       (i & 2) ? b.extents.y : -b.extents.y,
                                       (i & 4) ? b.extents.z : -b.extents.z};
        Vector3 v = ToView(c);
        float sx = orthographic ? halfW : v.z * halfW;
        float sy = orthographic ? halfH : v.z * halfH;
        outside[0] += v.z < nearClipPlane;
        outside[1] += v.z > farClipPlane;
        outside[2] += v.x > sx;
        outside[3] += v.x < -sx;
        outside[4] += v.y > sy;
        outside[5] += v.y < -sy;
    }
    // Corners split between planes keep the box, so one just outside an edge of the view may still
    // pass.
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

Camera* Camera::main() {
    return RenderSystem::Get().mainCamera();
}
std::vector<Camera*> Camera::allCameras() {
    return RenderSystem::Get().cameras();
}

void Camera::Update() {
    RenderSystem::Install();  // from outside any system hook; then leave the per-frame list
    Component::Update();
}

void Camera::OnEnable() {
    RenderSystem::Get().Register(this);
}
void Camera::OnDisable() {
    RenderSystem::Get().Unregister(this);
}

}  // namespace engine
