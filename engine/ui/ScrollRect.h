#pragma once
// A scroll view: a content rectangle moved inside a viewport (put a RectMask2D on the viewport
// to clip it). The normalized position along each axis is 0 with the content's left (bottom)
// edge on the viewport's, 1 with its right (top) edge on the viewport's. Positions past the
// ends are kept as given (the content then overshoots a little), so code that swings a view
// back and forth can tell that it reached an end. Content no larger than the viewport does not
// scroll: its position reads 0.
#include "engine/runtime/Hierarchy.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component {
public:
    std::string TypeName() const override { return "ScrollRect"; }

    enum class Axis { Horizontal = 0, Vertical = 1 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;

    float NormalizedPosition(Axis axis) const;
    // Moves the content; an axis switched off, or content that fits, stays where it is.
    void SetNormalizedPosition(Axis axis, float value);
    float horizontalNormalizedPosition() const { return NormalizedPosition(Axis::Horizontal); }
    float verticalNormalizedPosition() const { return NormalizedPosition(Axis::Vertical); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(Axis::Horizontal, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(Axis::Vertical, v); }

private:
    const GameObject* ViewObject() const;
};

}  // namespace engine
