/*
 * Drives a slider from a countdown and derives texts and colours from slider or image values. The
 * timer runs while its object is active: StartTimer activates it, enabling resets the elapsed
 * time, and the end notifies listeners and deactivates it. The decorations find their missing
 * references on waking and re-read their source in every LateUpdate, so they need no change
 * events.
 */
#include "game/ui/WidgetsSlider.h"

#include <cmath>

#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"

namespace game {

float SliderRatio(const engine::Slider& slider) {
    return slider.maxValue != 0 ? slider.value / slider.maxValue : 0.0f;
}

void SliderTimer::StartTimer(float s) {
    // Set before activation, so the first Update already measures against the new length.
    seconds = s;
    gameObject()->SetActive(true);
}

void SliderTimer::StopTimer() {
    timer = 0;
    gameObject()->SetActive(false);
}

void SliderTimer::OnEnable() {
    timer = 0;
    slider = GetComponentInChildren<engine::Slider>(true);
}

void SliderTimer::Update() {
    timer += engine::Time::deltaTime();
    // A length of zero or less counts as complete at once, which also avoids dividing by zero.
    float r = seconds > 0 ? timer / seconds : 1.0f;
    // With 10 seconds and 2.5 elapsed the slider gets 0.25, or 0.75 when inverse.
    if (slider) slider->SetValue(inverse ? 1 - r : r);
    if (timerText) {
        // The last frame overshoots the end a little; the clock shows 00:00, not a negative time.
        float t = std::max(0.0f, inverseTimer ? seconds - timer : timer);
        // 75.5 seconds show as 01:15; the casts drop fractions.
        timerText->SetText(engine::Format("{0:00}:{1:00}", static_cast<int>(t / 60),
                                          static_cast<int>(std::fmod(t, 60.0f))));
    }
    if (timer > seconds) {
        // Listeners run while the object is still active; StopTimer then clears the time and
        // switches it off.
        onFinished.Invoke();
        StopTimer();
    }
}

void SliderText::Awake() {
    if (!slider) slider = GetComponentInParent<engine::Slider>(true);
    if (!text) text = GetComponent<engine::Text>();
}

void SliderText::LateUpdate() {
    if (!slider) return;
    float value = slider->value, max = slider->maxValue, r = SliderRatio(*slider);
    auto one = [this](float v) {
        return integerOnly ? engine::Format(format, static_cast<int>(v))
                           : engine::Format(format, v);
    };
    if (text) {
        switch (type) {
            case SliderTextType::PERCENT:
                // 3 of 4 gives 75; with integerOnly the fraction is cut off, not rounded.
                text->SetText(one(r * 100));
                break;
            case SliderTextType::SHOW_WITH_MAX:
                // The format receives two arguments here, {0} for the value and {1} for the
                // maximum.
                text->SetText(integerOnly ? engine::Format(format, static_cast<int>(value),
                                                           static_cast<int>(max))
                                          : engine::Format(format, value, max));
                break;
            case SliderTextType::SHOW_VALUE_ONLY:
                text->SetText(one(value));
                break;
            case SliderTextType::NONE:
                break;
        }
        // Applies to NONE as well: the text is left alone but still coloured.
        text->color = gradient.Evaluate(r);
    }
}

void SliderFillGradient::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    if (!slider) slider = GetComponentInParent<engine::Slider>(true);
}

void SliderFillGradient::LateUpdate() {
    if (image && slider) image->color = gradient.Evaluate(SliderRatio(*slider));
}

void ImageFillGradient::Awake() {
    if (!image) image = GetComponent<engine::Image>();
}

void ImageFillGradient::LateUpdate() {
    if (image) image->color = gradient.Evaluate(image->fill());
}

}  // namespace game
