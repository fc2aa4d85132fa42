#pragma once
// The lights a frame is drawn with: the sun (RenderSettings::sun, else the first directional
// light), the ambient term, and at most `maxLocal` point and spot lights, nearest to the camera
// first. A light counts when it is active and enabled, has intensity and a range, and its range
// reaches the camera's view (its distance minus range is within `reach`).
#include <vector>

#include "engine/render/Light.h"

namespace engine::frontend {

struct LocalLight {
    LightType type = LightType::Point;
    Vector3 position;
    Vector3 direction;  // spot lights: where the cone points
    Color color;        // colour × intensity
    float range = 10;
    float cosHalfAngle = 1;  // spot lights
    float distance = 0;      // from the camera
};

struct FrameLights {
    bool hasSun = false;
    Vector3 sunDirection{0, -1, 0};   // the way the sunlight travels
    Color sunColor = Color::black();  // colour × intensity
    Color ambient = Color::black();   // ambient light × ambient intensity
    std::vector<LocalLight> local;    // nearest first
};

inline constexpr int kMaxLocalLights = 8;
// Lamps lit per pixel on any one object: on a software renderer each costs a full pass of
// shading over the object's pixels, so an object takes only the few that reach it.
inline constexpr int kMaxObjectLights = 4;

FrameLights GatherLights(const std::vector<Light*>& lights, Vector3 cameraPosition,
                         int maxLocal = kMaxLocalLights, float reach = 400.0f);

// The lamps of `local` whose range reaches the box `bounds`, nearest to the box first (ties
// keep `local`'s order), at most `maxCount` (clamped to 0 … kMaxObjectLights). Writes their
// indices into `out` and -1 into the rest; returns how many.
int PickObjectLights(const std::vector<LocalLight>& local, const Bounds& bounds, int maxCount,
                     int out[kMaxObjectLights]);

// Lamps per object at the current quality level: two more than its pixel light count, within
// 1 … kMaxObjectLights, so even the lowest level keeps the nearest lamps' pools of light.
int ObjectLightsForQuality();

}  // namespace engine::frontend
