#include "game/vehicles/ColorGradient.h"

namespace game {

engine::Color ColorGradient::Evaluate(float t) const {
    if (colorKeys.empty()) return engine::Color::black();
    // Keys need not be authored in order: take the nearest key at or below t and at or above it.
    const GradientColorKey* below = nullptr;
    const GradientColorKey* above = nullptr;
    for (const auto& k : colorKeys) {
        if (k.time <= t && (!below || k.time >= below->time)) below = &k;
        if (k.time >= t && (!above || k.time < above->time)) above = &k;
    }
    if (!below) return above->color;
    if (!above) return below->color;
    const float span = above->time - below->time;
    return span > 0 ? engine::Color::Lerp(below->color, above->color, (t - below->time) / span) : above->color;
}

}  // namespace game
