#pragma once
// Slider decorations: a countdown that drives a slider, the slider's value as text, and
// gradient colourings of a slider's fill or an image's fill amount.
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/ui/ColorGradient.h"

namespace game {

class SliderTimer : public engine::Component {
public:
    std::string TypeName() const override { return "SliderTimer"; }

    float seconds = 10;
    bool inverse = false;       // the slider empties instead of filling
    bool inverseTimer = false;  // the text counts down
    engine::Ref<engine::Text> timerText;
    engine::Notification<> onStarted;
    engine::Notification<> onFinished;
    engine::Ref<engine::Slider> slider;  // first among the children, found when enabled
    float timer = 0;

    void StartTimer(float s);
    void StartTimer() { StartTimer(seconds); }
    void StopTimer();

    void OnEnable() override;
    void Update() override;
};

class SliderText : public engine::Component {
public:
    std::string TypeName() const override { return "SliderText"; }

    enum class SliderTextType { NONE = 0, PERCENT = 1, SHOW_WITH_MAX = 2, SHOW_VALUE_ONLY = 3 };

    SliderTextType type = SliderTextType::PERCENT;
    bool integerOnly = false;
    std::string format = "{0}";
    ColorGradient gradient;
    engine::Ref<engine::Slider> slider;  // among the parents
    engine::Ref<engine::Text> text;      // on this object

    void Awake() override;
    void LateUpdate() override;  // the interface pass
};

class SliderFillGradient : public engine::Component {
public:
    std::string TypeName() const override { return "SliderFillGradient"; }

    ColorGradient gradient;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Slider> slider;

    void Awake() override;
    void LateUpdate() override;
};

class ImageFillGradient : public engine::Component {
public:
    std::string TypeName() const override { return "ImageFillGradient"; }

    ColorGradient gradient;
    engine::Ref<engine::Image> image;

    void Awake() override;
    void LateUpdate() override;
};

// value ÷ maximum, 0 for a slider whose maximum is 0.
float SliderRatio(const engine::Slider& slider);

}  // namespace game
