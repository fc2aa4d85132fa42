#pragma once
// Clips everything under an object to that object's rectangle: what lies outside is neither
// drawn nor hit by pointers. A zoomed map image inside its frame is the case in point. Masks
// nest (the clip is the intersection of every enabled mask above, the object's own included).
#include <optional>

#include "engine/runtime/Hierarchy.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectMask2D : public Component {
public:
    std::string TypeName() const override { return "RectMask2D"; }
};

// The clip rectangle the masks above an object (itself included) impose, in screen pixels;
// nothing when no enabled mask is above it. An empty rectangle clips everything.
std::optional<Rect> ClipRectOf(const GameObject* go);
// The part of an object's screen rectangle left after clipping (zero size when none).
Rect VisibleRectOf(const GameObject* go);
// The overlap of two rectangles (zero size when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine
