#pragma once
// Placed in scenes to show interstitials at start or periodically, and the static entry point
// the rest of the game calls for ads. Each entry point creates the manager when there is none.
#include <functional>

#include "engine/runtime/Component.h"
#include "game/monetization/AdsSettings.h"

namespace game {

class AdsShower : public engine::Component {
public:
    std::string TypeName() const override { return "AdsShower"; }

    AdShowType type = AdShowType::AT_START;
    AdsType targetAdType = AdsType::USE_ORDER;
    float startDelay = 30;
    float firstShowPeriod = 30;
    float defaultPeriod = 60;

    static AdsShower* Instance() { return instance_.Get(); }

    static bool ShowAd(AdsType type);
    static bool ShowRewardedAd(AdsType type, std::function<void()> success);
    // For binding to a control: shows targetAdType now and restarts this shower's routine.
    void ShowAd();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Run();
    engine::RoutineId routine_ = 0;
    static engine::Ref<AdsShower> instance_;
};

}  // namespace game
