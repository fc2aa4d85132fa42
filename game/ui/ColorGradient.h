#pragma once
// A colour ramp over [0, 1] given by colour keys; a new gradient is white from end to end.
#include <vector>

#include "engine/runtime/Math.h"

namespace game {

struct GradientKey {
    float time = 0;
    engine::Color color = engine::Color::white();
};

struct ColorGradient {
    std::vector<GradientKey> keys;  // any order; none means plain white

    // The colour at t (clamped to [0, 1]), blended between the neighbouring keys.
    engine::Color Evaluate(float t) const;

    // One colour from end to end.
    static ColorGradient Solid(engine::Color c) { return ColorGradient{{GradientKey{0, c}}}; }
};

}  // namespace game
