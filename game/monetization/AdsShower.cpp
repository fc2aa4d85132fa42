/*
 * Passes ad requests to the ads manager and runs a coroutine that shows interstitials according to
 * the shower's mode. The static calls go through CreateManager first, so a caller needs no shower
 * in the scene. routine_ holds the running schedule, which the bindable ShowAd stops and replaces.
 */
#include "game/monetization/AdsShower.h"

#include "engine/runtime/World.h"
#include "game/monetization/AdsManagerV2.h"

namespace game {

engine::Ref<AdsShower> AdsShower::instance_;

bool AdsShower::ShowAd(AdsType type) {
    return AdsManagerV2::CreateManager()->ShowAd(type);
}

bool AdsShower::ShowRewardedAd(AdsType type, std::function<void()> success) {
    return AdsManagerV2::CreateManager()->ShowRewardedVideoWithCallback(type, std::move(success));
}

// The new routine begins with its first wait again, so in PERIODICALLY mode the next ad follows
// after firstShowPeriod, not defaultPeriod.
void AdsShower::ShowAd() {
    if (routine_) StopRoutine(routine_);
    routine_ = 0;
    ShowAd(targetAdType);
    if (isActiveAndEnabled()) routine_ = StartRoutine(Run());
}

void AdsShower::OnEnable() {
    AdsManagerV2::CreateManager();
    instance_ = engine::Ref<AdsShower>(this);
    routine_ = StartRoutine(Run());
}

void AdsShower::OnDisable() {
    // Another shower enabled later may hold instance_ by now and must keep it.
    if (instance_.Get() == this) instance_ = {};
    routine_ = 0;
}

engine::Routine AdsShower::Run() {
    switch (type) {
        case AdShowType::PERIODICALLY:
            co_await engine::Wait(firstShowPeriod);
            for (;;) {
                ShowAd(targetAdType);
                co_await engine::Wait(defaultPeriod);
            }
        case AdShowType::AT_START:
            co_await engine::Wait(startDelay);
            ShowAd(targetAdType);
            break;
        case AdShowType::MANUALLY:
            break;
    }
}

}  // namespace game
