#pragma once
// The scene-wide look: ambient light, fog, sky, reflections and the sun. Process-wide values
// that the day-night cycle drives and the front end reads when it draws.
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/runtime/Object.h"

namespace engine {

enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline MaterialPtr skybox;
    static inline float reflectionIntensity = 1.0f;
    static inline Ref<Light> sun;

    // Fraction of a surface's colour left after fog at `distance` metres (1 without fog).
    static float FogFactor(float distance);
    // Back to the defaults above (a new game, or between tests).
    static void Reset();
};

}  // namespace engine
