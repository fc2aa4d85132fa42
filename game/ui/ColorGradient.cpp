#include "game/ui/ColorGradient.h"

#include <algorithm>

namespace game {

engine::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return engine::Color::white();
    t = engine::Mathf::Clamp01(t);
    auto earlier = [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; };
    // Keys are almost always written in order: those are read in place (lamps and the sky
    // evaluate every frame), others from a sorted copy.
    std::vector<GradientKey> copy;
    if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
        copy = keys;
        std::stable_sort(copy.begin(), copy.end(), earlier);
    }
    const std::vector<GradientKey>& sorted = copy.empty() ? keys : copy;
    if (t <= sorted.front().time) return sorted.front().color;
    for (size_t i = 1; i < sorted.size(); ++i) {
        const GradientKey& hi = sorted[i];
        if (t <= hi.time) {
            const GradientKey& lo = sorted[i - 1];
            float span = hi.time - lo.time;
            return engine::Color::Lerp(lo.color, hi.color, span > 0 ? (t - lo.time) / span : 1.0f);
        }
    }
    return sorted.back().color;
}

}  // namespace game
