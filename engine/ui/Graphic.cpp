/*
 * Derives what is drawn from a graphic's own fields together with the canvases and groups above
 * it, computed afresh on each call.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= GroupStateOf(gameObject()).alpha;
    return c;
}

Canvas* Graphic::canvas() const {
    Canvas* c = GetComponentInParent<Canvas>(true);
    return c ? c->rootCanvas() : nullptr;
}

void Image::SetFillAmount(float value) {
    fillAmount = Mathf::Clamp01(value);
}

float Image::fill() const {
    // The field is public and can bypass SetFillAmount, so the range is enforced again here; NaN
    // counts as empty.
    return std::isnan(fillAmount) ? 0.0f : Mathf::Clamp01(fillAmount);
}

float Text::PixelFontSize() const {
    const Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    // Size 14 at scale 0.5 would be 7 pixels and is raised to 16; at scale 2 it is 28.
    return std::max(static_cast<float>(fontSize) * scale, kMinReadablePixels);
}

}  // namespace engine
