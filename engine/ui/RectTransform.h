#pragma once
// The layout of a UI object inside its parent's rectangle, kept as a component next to the
// object's Transform (whose local position and rotation the UI ignores; its local scale scales
// the rectangle about the pivot).
//
// Anchors are fractions of the parent rectangle; the pivot is a fraction of this rectangle;
// anchoredPosition places the pivot relative to the anchors' reference point; sizeDelta is the
// size beyond the anchors' span. A root canvas covers the whole screen; an object without a
// RectTransform fills its parent.
#include "engine/runtime/Hierarchy.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
};

class RectTransform : public Component {
public:
    std::string TypeName() const override { return "RectTransform"; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The rectangle on screen, in pixels (origin bottom-left).
    Rect GetWorldRect() const;
    Rect ScreenRect() const { return GetWorldRect(); }
    // Own size in canvas units (before scaling).
    Vector2 size() const;
};

// The screen rectangle of any UI object: its RectTransform's, else its parent's.
Rect ScreenRectOf(const GameObject* go);

}  // namespace engine
