#pragma once
// A colour ramp over 0..1 as the light and emission components author it: colour keys sorted by
// time, linear between keys, the end keys held outside them. No keys reads as black.
#include <vector>

#include "engine/runtime/Math.h"

namespace game {

struct GradientColorKey {
    engine::Color color = engine::Color::white();
    float time = 0;  // 0..1
};

struct ColorGradient {
    std::vector<GradientColorKey> colorKeys;

    engine::Color Evaluate(float t) const;
};

}  // namespace game
