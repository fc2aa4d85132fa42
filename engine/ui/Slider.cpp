/*
 * The setters funnel through Set, which clamps, drops an unchanged value and only then notifies.
 * Moving a limit or switching rounding reruns it on the current value, and a pointer position
 * arrives there as a fraction of the slider's rectangle.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // The limits may be given in reverse order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;  // a broken input leaves the value as it was
    v = ClampValue(v);
    if (v == value) return;
    value = v;
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    minValue = v;
    Set(value, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    maxValue = v;
    Set(value, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers = v;
    Set(value, true);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float t) {
    // With limits 10 and 20, t = 0.25 asks for 12.5, which whole numbers turn into 13.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

// Values set in scene data are brought within the limits without telling anyone.
void Slider::Awake() {
    // ClampValue has no NaN check of its own.
    if (std::isnan(value)) value = minValue;
    value = ClampValue(value);
}

void Slider::SetFromPointer(Vector2 p) {
    Rect r = ScreenRectOf(gameObject());
    // An empty rectangle reads 0; positions outside it are clamped by SetNormalizedValue.
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0;
            break;
    }
    SetNormalizedValue(t);
}

}  // namespace engine
