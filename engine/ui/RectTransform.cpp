/*
 * Resolves where a UI object lies on screen. FrameOf recurses up to a root canvas or a parentless
 * object, then applies anchors, pivot and scale at each level on the way back down; ScreenRectOf
 * turns the result into pixels. Nothing is cached, so each query follows the current fields and
 * screen size at the cost of a walk up the ancestors.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// An object's rectangle: its bottom-left corner on screen, its size in its own units, and
// screen pixels per own unit along each axis.
struct Frame {
    Vector2 origin;
    Vector2 size;
    Vector2 scale{1, 1};
};

Frame FrameOf(const Transform* t) {
    const GameObject* go = t->gameObject();
    Vector2 screen = UI::ScreenSize();
    if (const Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        float s = canvas->scaleFactor();
        // Dividing by the scale keeps the canvas exactly as large as the screen: 1920 pixels at
        // scale 2 are 960 units.
        return {{0, 0}, {screen.x / s, screen.y / s}, {s, s}};
    }
    if (!t->parent()) return {{0, 0}, screen, {1, 1}};
    Frame parent = FrameOf(t->parent());
    const RectTransform* rt = go->GetComponent<RectTransform>();
    // The parent's frame is passed on whole, so this object's own local scale has no effect.
    if (!rt) return parent;

    Vector2 lo{parent.size.x * rt->anchorMin.x, parent.size.y * rt->anchorMin.y};
    Vector2 hi{parent.size.x * rt->anchorMax.x, parent.size.y * rt->anchorMax.y};
    // In a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give 180; with equal anchors
    // the span is zero and sizeDelta is the whole size.
    Vector2 size = (hi - lo) + rt->sizeDelta;
    Vector2 pivotLocal{lo.x + (hi.x - lo.x) * rt->pivot.x + rt->anchoredPosition.x,
                       lo.y + (hi.y - lo.y) * rt->pivot.y + rt->anchoredPosition.y};
    Vector2 pivotScreen{parent.origin.x + pivotLocal.x * parent.scale.x,
                        parent.origin.y + pivotLocal.y * parent.scale.y};
    Vector3 ls = t->localScale();
    Vector2 scale{parent.scale.x * ls.x, parent.scale.y * ls.y};
    // Backing off from the pivot by the scaled size keeps the pivot fixed at any scale: width 100,
    // pivot 0.5 at pixel 300 and scale 2 put the left edge at 200 and the right at 400.
    Vector2 origin{pivotScreen.x - size.x * rt->pivot.x * scale.x,
                   pivotScreen.y - size.y * rt->pivot.y * scale.y};
    return {origin, size, scale};
}

}  // namespace

Rect RectTransform::GetWorldRect() const {
    return ScreenRectOf(gameObject());
}

Vector2 RectTransform::size() const {
    return FrameOf(transform()).size;
}

Rect ScreenRectOf(const GameObject* go) {
    if (!go) return {};
    Frame f = FrameOf(go->transform());
    float w = f.size.x * f.scale.x, h = f.size.y * f.scale.y;
    // Negative sizes or scales flip the rectangle; keep it a proper one for hit tests.
    Rect r{f.origin.x, f.origin.y, w, h};
    if (r.width < 0) {
        // The corner must move while the width is still negative: x 100 with width -40 becomes x
        // 60 with width 40.
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

}  // namespace engine
