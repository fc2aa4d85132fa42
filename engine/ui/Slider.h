#pragma once
// A value between minValue and maxValue (rounded to whole numbers when asked). The pointer sets
// it from its position along the slider's rectangle.
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    std::string TypeName() const override { return "Slider"; }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;  // kept within the limits by the setters
    SliderDirection direction = SliderDirection::LeftToRight;
    Notification<float> onValueChanged;

    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // Limits that move re-clamp the value (and notify when that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // The value the setters would keep for v.
    float ClampValue(float v) const;

    void Awake() override;
    void OnPointerDown(Vector2 position) override { SetFromPointer(position); }
    void OnPointerDrag(Vector2 position) override { SetFromPointer(position); }

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 position);
};

}  // namespace engine
