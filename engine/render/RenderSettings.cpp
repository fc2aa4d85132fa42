/*
 * Computes how much of a surface's colour survives the fog and restores the scene-wide look to its
 * defaults.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.0f;
    distance = std::max(0.0f, distance);
    switch (fogMode) {
        case FogMode::Linear: {
            float span = fogEndDistance - fogStartDistance;
            // With no span to fade over, the fog is a hard edge at the end distance, which also
            // avoids dividing by zero.
            if (span <= 0) return distance < fogEndDistance ? 1.0f : 0.0f;
            return Mathf::Clamp01((fogEndDistance - distance) / span);
        }
        case FogMode::Exponential:
            return Mathf::Clamp01(std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            // At the default density of 0.01, 50 metres gives x = 0.5 and a factor of about 0.78.
            float x = fogDensity * distance;
            return Mathf::Clamp01(std::exp(-x * x));
        }
    }
    return 1.0f;
}

void RenderSettings::Reset() {
    // These repeat the initialisers in the header, so change both together.
    ambientLight = {0.21f, 0.23f, 0.26f, 1.0f};
    ambientIntensity = 1.0f;
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    skybox.reset();
    reflectionIntensity = 1.0f;
    sun.Reset();
}

}  // namespace engine
