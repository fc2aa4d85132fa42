/*
 * Computes the visible part of an object by intersecting its screen rectangle with those of the
 * enabled masks on it and its ancestors.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that only share an edge count as apart. The zero size also keeps later
    // intersections empty.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> ClipRectOf(const GameObject* go) {
    std::optional<Rect> clip;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        const RectMask2D* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        Rect r = ScreenRectOf(t->gameObject());
        // The first mask sets the clip and later ones can only shrink it: x spans 0..100 and
        // 50..200 leave 50..100.
        clip = clip ? Intersect(*clip, r) : r;
    }
    return clip;
}

Rect VisibleRectOf(const GameObject* go) {
    Rect r = ScreenRectOf(go);
    std::optional<Rect> clip = ClipRectOf(go);
    return clip ? Intersect(r, *clip) : r;
}

}  // namespace engine
