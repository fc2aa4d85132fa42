#include "engine/frontend/SceneLights.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSettings.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::frontend {
namespace {
bool Shines(const Light* light) {
    return light && !light->IsDestroyed() && light->isActiveAndEnabled() &&
           light->intensity > 0;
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
        float half = Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        local.cosHalfAngle = l->type == LightType::Spot ? std::cos(half) : -1.0f;
        local.distance = Vector3::Distance(local.position, cameraPosition);
        if (local.distance - local.range > reach) continue;
        out.local.push_back(local);
    }
    std::stable_sort(out.local.begin(), out.local.end(),
                     [](const LocalLight& a, const LocalLight& b) { return a.distance < b.distance; });
    if (maxLocal < 0) maxLocal = 0;
    if (out.local.size() > static_cast<size_t>(maxLocal)) out.local.resize(static_cast<size_t>(maxLocal));
    return out;
}

}  // namespace engine::frontend
