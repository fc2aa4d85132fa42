/*
 * Publishes the tank's level for the gauge and pulses the indicator when fuel runs out. Update
 * drives the pulse, while LateUpdate stores the shown level that the gradient component reads for
 * its fill and colour. A refuel reaches the tank only after the video reports success.
 */
#include "game/vehicles/GasolineUI.h"

#include "engine/runtime/Math.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/RewardedVideo.h"

namespace game {

void GasolineUI::Awake() {
    if (indicator) originalScale = indicator->localScale();
}

void GasolineUI::LateUpdate() {
    shownLevel_ = gasoline && gasoline->enabled() ? gasoline->gasoline : 1.0f;
    onGasolineChanged.Invoke(shownLevel_);
}

void GasolineUI::Update() {
    // A triangle wave of period 2 s.
    const float dt = engine::Time::deltaTime();
    timer += forwardTimer ? dt : -dt;
    // Past 1 the timer counts down and below 0 it counts up; a small overshoot such as 1.02 stays
    // in it and is clamped where used.
    if (timer < 0 || timer > 1) forwardTimer = timer < 0;
    if (!gasoline || !indicator) return;
    if (gasoline->gasoline > Gasoline::GASOLINE_TRESHOLD) {
        indicator->SetLocalScale(originalScale);
    } else {
        const float t = engine::Mathf::Clamp(timer, 0.0f, 1.0f);
        // With maxScale 1.2, t = 0.5 gives 1.1 times the original size.
        indicator->SetLocalScale(originalScale + (originalScale * maxScale - originalScale) * t);
    }
}

void GasolineUI::OnRefuelButtonClick() {
    // The video may outlast this component, so the callback holds a Ref and tests it.
    engine::Ref<GasolineUI> self(this);
    RewardedVideo::Show([self](bool success) {
        if (success && self) self->RefuelByAdReward();
    });
}

void GasolineUI::RefuelByAdReward() {
    // Stored at once: a reward must survive a crash or a quit before the car is put away.
    if (gasoline) gasoline->Refuel(kRewardRefuel);
    GlobalEvents::OnWatchedRefuelReward();
}

void GasolineImageFillGradient::Awake() {
    if (!image) image.Reset(GetComponent<engine::Image>());
}

void GasolineImageFillGradient::LateUpdate() {
    if (!image) return;
    Gasoline* tank = ui ? ui->gasoline.Get() : nullptr;
    // Returns before the fill is set, so the gauge keeps its last fill and only changes colour.
    if (tank && !tank->enabled()) {
        image->color = disabledColor;
        return;
    }
    const float level = ui ? ui->shownLevel() : 1.0f;
    image->SetFillAmount(level);
    image->color = engine::Color::Lerp(emptyColor, fullColor, level);
}

}  // namespace game
