#pragma once
// The police screen: the speed panel shown while the player's car is in a post's approach zone
// (the limit, the fine, a speed indicator coloured by speed ÷ limit and a warning over the
// limit), and the stop dialog with the reason, the fine and the pay and surrender buttons.
#include <string>

#include "engine/ui/Graphic.h"
#include "game/ui/ColorGradient.h"
#include "game/ui/GUIGroup.h"

namespace game {

class EnterExitCar;
class GameController;
class PolicePost;

class PoliceUI : public engine::Component {
public:
    std::string TypeName() const override { return "PoliceUI"; }

    // --- scene data
    bool log = false;
    engine::Ref<GUIGroup> ui;  // the speed panel
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> speedText;
    engine::Ref<engine::Text> speedLimitText;
    ColorGradient speedColorGradient;
    engine::Ref<GUIGroup> stopUI;  // the stop dialog
    engine::Ref<engine::Text> reasonText;
    engine::Ref<engine::Text> priceText;
    std::string speedLimitReasonTextId;
    std::string hitPolicemanReasonTextId;

    // --- state
    engine::Ref<PolicePost> post;

    void AttachPost(PolicePost* p);
    void DetachPost();
    void OnCarStopped();
    // The post whose officer was struck becomes the attached one, so the pay button pays it
    // even when no car brought the player there.
    void OnPolicemanHit(PolicePost* reporter);
    void OnPayButtonPressed();
    void OnSurrenderButtonPressed();
    void HideStopDialog();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnPlayerInCar(bool inCar, EnterExitCar* car);
    static void Show(GUIGroup* g, bool visible);
    std::string Localized(const std::string& id) const;
    engine::Ref<engine::Component> texts_;
    engine::Ref<GameController> game_;
};

}  // namespace game
