// Scene data names of the ads, shop, consent, rating and daily bonus components.
#include "engine/scene/TypeRegistry.h"
#include "game/monetization/AdScreen.h"
#include "game/monetization/AdsManagerV2.h"
#include "game/monetization/AdsShower.h"
#include "game/monetization/ShopScreens.h"
#include "game/monetization/TimedBonus.h"

namespace game {

// The quoted names in these registrations are what scene data refers to; renaming one here without
// the data breaks the link, while the C++ member can be renamed freely.
CD_REGISTER_COMPONENT(AdsManagerV2) {
    using T = AdsManagerV2;
    type.Field("currentAdTypeIndex", &T::currentAdTypeIndex)
        .Field("adsTimerReady", &T::adsTimerReady)
        .Field("adsTimer", &T::adsTimer)
        .Field("networkAZoneIsReady", &T::networkAZoneIsReady)
        .Field("networkAZoneV4VCIsReady", &T::networkAZoneV4VCIsReady)
        .Operation("SkipAd", &T::SkipAd)
        .Operation("ShowMoreGames", &T::ShowMoreGames)
        .Operation("Initialize", &T::Initialize);
}

// Skip is registered as an operation with no fields beside it.
CD_REGISTER_COMPONENT(AdScreen) {
    type.Operation("Skip", &AdScreen::Skip);
}

CD_REGISTER_COMPONENT(AdsShower) {
    using T = AdsShower;
    // type selects which delays count: PERIODICALLY uses firstShowPeriod and defaultPeriod,
    // AT_START uses startDelay, and MANUALLY uses none of them.
    type.Field("type", &T::type)
        .Field("targetAdType", &T::targetAdType)
        .Field("startDelay", &T::startDelay)
        .Field("firstShowPeriod", &T::firstShowPeriod)
        .Field("defaultPeriod", &T::defaultPeriod)
        .Operation("ShowAd", static_cast<void (T::*)()>(&T::ShowAd));
}

// wallet may stay unset in the scene, since the reward callback then looks for a PlayerMoney
// itself. ShowRewardedAd takes the amount to pay as its argument.
CD_REGISTER_COMPONENT(ShopBehaviour) {
    type.Field("gui", &ShopBehaviour::gui)
        .Field("wallet", &ShopBehaviour::wallet)
        .Operation("ShowShop", &ShopBehaviour::ShowShop)
        .Operation("ShowRewardedAd", &ShopBehaviour::ShowRewardedAd);
}

// The ui group is optional: both methods of the component test it before use.
CD_REGISTER_COMPONENT(PrivacyPolicyUI) {
    type.Field("ui", &PrivacyPolicyUI::ui)
        .Operation("OnGDPRAccepted", &PrivacyPolicyUI::OnGDPRAccepted);
}

CD_REGISTER_COMPONENT(AppRater) {
    using T = AppRater;
    // The spelling of rateTreshold is part of the data format and has to match the scenes.
    // productName and version are not registered, so scene data cannot set them and the mail
    // subject uses the values held in code.
    type.Field("mainUI", &T::mainUI)
        .Field("rateTreshold", &T::rateTreshold)
        .Field("emailButton", &T::emailButton)
        .Field("rateButton", &T::rateButton)
        .Field("email", &T::email)
        .Operation("Show", &T::Show)
        .Operation("Hide", &T::Hide)
        .Operation("OnRatingChanged", &T::OnRatingChanged)
        .Operation("OpenMarketPage", &T::OpenMarketPage)
        .Operation("SendEmail", &T::SendEmail);
}

CD_REGISTER_COMPONENT(TimedBonusController) {
    using T = TimedBonusController;
    // mainUI also decides where stages are searched for: below it when set, otherwise below the
    // controller's own object. Stages are collected on enable, so they are not listed as a field.
    type.Field("mainUI", &T::mainUI)
        .Field("timeText", &T::timeText)
        .Field("takeBonusText", &T::takeBonusText)
        .Field("onBonusAvailable", &T::onBonusAvailable)
        .Field("onBonusEarned", &T::onBonusEarned)
        .Operation("UnlockStage", &T::UnlockStage)
        .Operation("UpdateUI", &T::UpdateUI);
}

CD_REGISTER_COMPONENT(MoneyTimedBonus) {
    using T = MoneyTimedBonus;
    // The members shared with TimedBonusStage, such as onEarned, earn and the three colours, are
    // listed here under the derived type. Names are case-sensitive in C++ and differ only by case
    // here: earn is the object shown for a claimable stage, Earn the operation that claims it.
    type.Field("onEarned", &T::onEarned)
        .Field("earn", &T::earn)
        .Field("earned", &T::earned)
        .Field("dayText", &T::dayText)
        .Field("defaultTextColor", &T::defaultTextColor)
        .Field("availableTextColor", &T::availableTextColor)
        .Field("earnedTextColor", &T::earnedTextColor)
        .Field("day", &T::day)
        .Field("money", &T::money)
        .Field("moneyTextFormatID", &T::moneyTextFormatID)
        .Field("dayTextFormatID", &T::dayTextFormatID)
        .Field("moneyText", &T::moneyText)
        .Field("wallet", &T::wallet)
        .Operation("Earn", &T::Earn);
}

}  // namespace game
