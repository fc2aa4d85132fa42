/*
 * Converts between a content rectangle's offset in its view and a normalized position, one axis at
 * a time. Both directions measure the rectangles on screen, and the setter moves the content by
 * changing its anchoredPosition, so no separate scroll value can drift from the layout.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/runtime/GameObject.h"

namespace engine {
namespace {

struct Span {
    float viewStart, viewLength, contentStart, contentLength;
};

Span SpanOf(const Rect& view, const Rect& content, ScrollRect::Axis axis) {
    if (axis == ScrollRect::Axis::Horizontal) return {view.x, view.width, content.x, content.width};
    return {view.y, view.height, content.y, content.height};
}

}  // namespace

const GameObject* ScrollRect::ViewObject() const {
    // Without a viewport, the scroll object's own rectangle is the view.
    return viewport ? viewport->gameObject() : gameObject();
}

float ScrollRect::NormalizedPosition(Axis axis) const {
    if (!content) return 0;
    Span s = SpanOf(ScreenRectOf(ViewObject()), ScreenRectOf(content->gameObject()), axis);
    float range = s.contentLength - s.viewLength;
    if (!(range > 0)) return 0;
    // Content of 300 pixels in a view of 100 has a range of 200; a view starting 50 pixels into it
    // reads 0.25. The result is not clamped, so content dragged past an edge gives a value outside
    // 0 to 1.
    return (s.viewStart - s.contentStart) / range;
}

void ScrollRect::SetNormalizedPosition(Axis axis, float value) {
    if (!content || !std::isfinite(value)) return;
    if ((axis == Axis::Horizontal && !horizontal) || (axis == Axis::Vertical && !vertical)) return;
    Rect contentRect = ScreenRectOf(content->gameObject());
    Span s = SpanOf(ScreenRectOf(ViewObject()), contentRect, axis);
    float range = s.contentLength - s.viewLength;
    // Content that fits has nowhere to scroll. Past this check contentLength exceeds a
    // non-negative view length, so the division below is never by zero.
    if (!(range > 0)) return;
    // The shift is relative to where the content is now, so setting the current position again
    // moves nothing.
    float pixels = (s.viewStart - value * range) - s.contentStart;
    // The content's own units per screen pixel along this axis.
    Vector2 size = content->size();
    float ownLength = axis == Axis::Horizontal ? size.x : size.y;
    if (!(std::fabs(ownLength) > 0)) return;
    float units = pixels * ownLength / s.contentLength;
    if (axis == Axis::Horizontal)
        content->anchoredPosition.x += units;
    else
        content->anchoredPosition.y += units;
}

}  // namespace engine
