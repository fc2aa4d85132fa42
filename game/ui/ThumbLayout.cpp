/*
 * Finds a screen place for each wanted rectangle in turn, so earlier ones have priority. The taken
 * list starts as the blocked areas and gains each visible button once it is placed, which narrows
 * the choice for the next. A spot that fails is first pulled inside the screen, then searched for
 * ring by ring until one ring yields a free place.
 */
#include "game/ui/ThumbLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

bool RectsOverlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so spans 0 to 10 and 10 to 20 only touch and do not overlap.
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

namespace {

engine::Rect Grown(const engine::Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

bool Inside(const engine::Rect& r, const engine::Rect& screen) {
    return r.x >= screen.x && r.y >= screen.y && r.xMax() <= screen.xMax() &&
           r.yMax() <= screen.yMax();
}

// Enough rings to leave a crowded corner for the open middle of the screen, few enough that a
// full screen costs little per frame.
constexpr int kMaxRings = 14;

}  // namespace

std::vector<engine::Rect> PlaceApart(const std::vector<engine::Rect>& wanted,
                                     const std::vector<engine::Rect>& blocked,
                                     const engine::Rect& screen, float gap) {
    std::vector<engine::Rect> placed;
    placed.reserve(wanted.size());
    std::vector<engine::Rect> taken;  // blocked and placed, grown by half the gap each
    taken.reserve(blocked.size() + wanted.size());
    for (const engine::Rect& b : blocked) taken.push_back(Grown(b, gap * 0.5f));
    auto free = [&](const engine::Rect& r) {
        // Both sides grow by half the gap: at gap 4 each gains 2, so buttons exactly 4 pixels
        // apart just touch and count as free.
        const engine::Rect g = Grown(r, gap * 0.5f);
        return std::none_of(taken.begin(), taken.end(),
                            [&](const engine::Rect& t) { return RectsOverlap(g, t); });
    };
    for (const engine::Rect& want : wanted) {
        engine::Rect best = want;
        const bool inView = RectsOverlap(want, screen);
        if (inView && !(Inside(want, screen) && free(want))) {
            // The wanted spot pulled inside the screen first, then rings of grid spots round it.
            engine::Rect start = want;
            // The inner max keeps the upper bound from falling below the lower one when the button
            // is wider than the screen, which std::clamp does not allow.
            start.x = std::clamp(start.x, screen.x, std::max(screen.x, screen.xMax() - want.width));
            start.y =
                std::clamp(start.y, screen.y, std::max(screen.y, screen.yMax() - want.height));
            // At least one pixel, so a tiny button still moves; a 40 by 20 button steps 10 pixels
            // and reaches 140 each way in 14 rings.
            const float step = std::max(1.0f, std::min(want.width, want.height) * 0.5f);
            float bestDistance = std::numeric_limits<float>::max();
            bool found = Inside(start, screen) && free(start);
            if (found) best = start;
            for (int ring = 1; ring <= kMaxRings && !found; ++ring) {
                for (int dy = -ring; dy <= ring; ++dy)
                    for (int dx = -ring; dx <= ring; ++dx) {
                        // Only the ring's border is tried, since smaller rings covered the inside:
                        // ring 2 tests 16 of its 25 spots.
                        if (std::abs(dx) != ring && std::abs(dy) != ring) continue;
                        engine::Rect c = start;
                        c.x += static_cast<float>(dx) * step;
                        c.y += static_cast<float>(dy) * step;
                        if (!Inside(c, screen) || !free(c)) continue;
                        const float d = std::hypot(c.x - want.x, c.y - want.y);
                        if (d < bestDistance) {
                            bestDistance = d;
                            best = c;
                            found = true;
                        }
                    }
            }
        }
        placed.push_back(best);
        // A visible button takes up room even if no free spot was found; one out of view does not.
        if (inView) taken.push_back(Grown(best, gap * 0.5f));
    }
    return placed;
}

}  // namespace game
