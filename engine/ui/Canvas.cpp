#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/UI.h"

namespace engine {

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    Vector2 screen = UI::ScreenSize();
    // A broken reference size from data must not produce an infinite or zero scale.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) ||
        !(screen.y > 0))
        return 1.0f;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* up = t->gameObject()->GetComponent<Canvas>()) c = up;
    return const_cast<Canvas*>(c);
}

void Canvas::Update() {
    UI::Install();
}

}  // namespace engine
