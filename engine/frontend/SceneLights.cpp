/*
 * Turns the scene's lights into the plain values a frame is shaded with, then narrows them down
 * per object. GatherLights builds one list, sorted by distance to the camera and cut to a limit.
 * PickObjectLights takes such a list with an object's box and returns indices into it, so they
 * hold only as long as that list stays unchanged. Neither keeps state between calls.
 */
#include "engine/frontend/SceneLights.h"

#include <algorithm>
#include <cmath>

#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::frontend {
namespace {
bool Shines(const Light* light) {
    return light && !light->IsDestroyed() && light->isActiveAndEnabled() && light->intensity > 0;
}
Color Scaled(Color c, float intensity) {
    return {c.r * intensity, c.g * intensity, c.b * intensity, 1};
}
}  // namespace

FrameLights GatherLights(const std::vector<Light*>& lights, Vector3 cameraPosition, int maxLocal,
                         float reach) {
    FrameLights out;
    out.ambient = Scaled(RenderSettings::ambientLight, RenderSettings::ambientIntensity);

    const Light* sun = RenderSettings::sun.Get();
    if (!Shines(sun)) {
        sun = nullptr;
        for (const Light* l : lights)
            if (Shines(l) && l->type == LightType::Directional) {
                sun = l;
                break;
            }
    }
    if (sun) {
        out.hasSun = true;
        out.sunDirection = sun->transform()->forward();
        out.sunColor = Scaled(sun->color, sun->intensity);
    }

    for (const Light* l : lights) {
        if (!Shines(l) || l->type == LightType::Directional || l->range <= 0) continue;
        LocalLight local;
        local.type = l->type;
        local.position = l->transform()->position();
        local.direction = l->transform()->forward();
        local.color = Scaled(l->color, l->intensity);
        local.range = l->range;
        // spotAngle is the full cone angle, so half of it gives the cosine: 60 degrees becomes cos
        // 30, about 0.87. The clamp keeps the half angle between 0.5 and 89.5 degrees.
        float half = Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        local.cosHalfAngle = l->type == LightType::Spot ? std::cos(half) : -1.0f;
        local.distance = Vector3::Distance(local.position, cameraPosition);
        if (local.distance - local.range > reach) continue;
        out.local.push_back(local);
    }
    std::stable_sort(
        out.local.begin(), out.local.end(),
        [](const LocalLight& a, const LocalLight& b) { return a.distance < b.distance; });
    // A negative limit would turn into a huge size_t in the cast below and keep every lamp.
    if (maxLocal < 0) maxLocal = 0;
    if (out.local.size() > static_cast<size_t>(maxLocal))
        out.local.resize(static_cast<size_t>(maxLocal));
    return out;
}

int PickObjectLights(const std::vector<LocalLight>& local, const Bounds& bounds, int maxCount,
                     int out[kMaxObjectLights]) {
    maxCount = std::clamp(maxCount, 0, kMaxObjectLights);
    std::pair<float, int> picked[kMaxObjectLights];
    int n = 0;
    const Vector3 lo = bounds.min(), hi = bounds.max();
    for (size_t i = 0; i < local.size() && maxCount > 0; ++i) {
        const LocalLight& l = local[i];
        // Squared distance from the lamp to the nearest point of the box.
        Vector3 nearest = Vector3::Min(Vector3::Max(l.position, lo), hi);
        Vector3 d = l.position - nearest;
        float distance2 = Vector3::Dot(d, d);
        // Comparing squares spares a root; a lamp inside the box has distance 0. A lamp exactly at
        // its range is left out, as the shader's falloff is zero there.
        if (distance2 >= l.range * l.range) continue;
        // Insertion into the short sorted list; a later lamp at the same distance goes after.
        int at = n;
        while (at > 0 && picked[at - 1].first > distance2) --at;
        if (at >= maxCount) continue;
        if (n < maxCount) ++n;
        // With maxCount 2 and squared distances 4 and 9 held, a lamp at 1 takes slot 0: 4 moves to
        // slot 1 and 9 drops off the end.
        for (int k = n - 1; k > at; --k) picked[k] = picked[k - 1];
        picked[at] = {distance2, static_cast<int>(i)};
    }
    for (int k = 0; k < kMaxObjectLights; ++k) out[k] = k < n ? picked[k].second : -1;
    return n;
}

int ObjectLightsForQuality() {
    return std::clamp(QualitySettings::pixelLightCount() + 2, 1, kMaxObjectLights);
}

}  // namespace engine::frontend
