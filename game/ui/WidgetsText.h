#pragma once
// Small text and picture widgets: animated dots, an elapsed-time clock, a random picture, a
// localised formatted text and the application's name.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"

namespace game {

class DotAnimationText : public engine::Component {
public:
    std::string TypeName() const override { return "DotAnimationText"; }

    int dots = 3;
    float updateTime = 1;
    engine::Ref<engine::Text> text;

    void OnEnable() override;

private:
    engine::Routine Animate();
};

class TimerText : public engine::Component {
public:
    std::string TypeName() const override { return "TimerText"; }

    engine::Ref<engine::Text> text;
    float timer = 0;

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
};

class RandomImage : public engine::Component {
public:
    std::string TypeName() const override { return "RandomImage"; }

    engine::Ref<engine::Image> image;
    std::vector<std::string> images;  // sprite names
    int currentIndex = 0;

    void RefreshImage();
    void OnEnable() override;
};

class LocalizedFormatText : public engine::Component {
public:
    std::string TypeName() const override { return "LocalizedFormatText"; }

    std::string formatId;  // localisation key of a format string
    std::string arg;

    void OnEnable() override;
};

class ApplicationNameText : public engine::Component {
public:
    std::string TypeName() const override { return "ApplicationNameText"; }

    static constexpr const char* kProductName = "CityDrive";

    void Awake() override;
};

}  // namespace game
