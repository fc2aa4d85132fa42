#pragma once
// The fuel display of the city scene: feeds the gauge with the current car's level (a full,
// neutral gauge without a tank), pulses the fuel icon on an empty tank, and offers a refuel for
// a rewarded video. GasolineImageFillGradient greys the gauge while fuel handling is off.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Graphic.h"
#include "game/vehicles/Gasoline.h"

namespace game {

class GasolineUI : public engine::Component {
public:
    std::string TypeName() const override { return "GasolineUI"; }

    static constexpr float kRewardRefuel = 0.2f;

    engine::Ref<engine::Transform> indicator;
    float maxScale = 1.2f;
    engine::Notification<float> onGasolineChanged;
    engine::Ref<Gasoline> gasoline;  // set by the game controller on entering a car
    engine::Vector3 originalScale = engine::Vector3::one();
    float timer = 0;
    bool forwardTimer = true;

    // The level last handed to the gauge.
    float shownLevel() const { return shownLevel_; }

    void OnRefuelButtonClick();
    void RefuelByAdReward();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;  // the interface pass

private:
    float shownLevel_ = 1;
};

class GasolineImageFillGradient : public engine::Component {
public:
    std::string TypeName() const override { return "GasolineImageFillGradient"; }

    engine::Ref<engine::Image> image;  // the gauge; this object's Image when unset
    engine::Ref<GasolineUI> ui;
    engine::Color emptyColor{1, 0, 0, 1};
    engine::Color fullColor{0, 1, 0, 1};
    engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
