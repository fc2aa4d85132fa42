// Scene and asset data names of the ads and bonus types.
#include "engine/scene/TypeRegistry.h"
#include "game/monetization/AdsSettings.h"

namespace game {
namespace {

// The constant exists for its initialiser: the lambda runs during static initialisation and
// registers the enum names before any code in main asks for them. The value itself is not read in
// this file.
const bool kAdsEnumsRegistered = [] {
    // Each number must equal the enumerator's value in AdsSettings.h; a mismatch would turn a name
    // in the data into a different network.
    engine::RegisterEnum<AdsType>(
        "AdsType", {{"AdNetworkA", 0}, {"AdNetworkB", 1}, {"AdNetworkC", 2}, {"USE_ORDER", 3}});
    engine::RegisterEnum<AdsMarket>("AdsMarket",
                                    {{"GooglePlay", 0}, {"Amazon", 1}, {"AppStore", 2}});
    // These names set the mode that AdsShower::Run switches on.
    engine::RegisterEnum<AdShowType>("AdShowType",
                                     {{"PERIODICALLY", 0}, {"AT_START", 1}, {"MANUALLY", 2}});
    return true;
}();

}  // namespace

// Registered as a record of its own because AdsSettingsV2 holds three of these, one for each
// store.
CD_REGISTER_RECORD(NetworkBConfig) {
    type.Field("appId", &NetworkBConfig::appId)
        .Field("zone", &NetworkBConfig::zone)
        .Field("zoneV4VC", &NetworkBConfig::zoneV4VC);
}

CD_REGISTER_RECORD(AdsSettingsV2) {
    using T = AdsSettingsV2;
    // Keys of the settings asset. networkAProjectId is left out because it is derived at start
    // from the field of the chosen store, and forceFailure because it is a static switch that
    // overrides the asset. A new setting has to be added here as well as in the struct, or the
    // asset cannot supply it.
    type.Field("AdsShowOrder", &T::AdsShowOrder)
        .Field("market", &T::market)
        .Field("pubLinkGP", &T::pubLinkGP)
        .Field("pubLinkAmazon", &T::pubLinkAmazon)
        .Field("pubLinkAppStore", &T::pubLinkAppStore)
        .Field("appLinkGP", &T::appLinkGP)
        .Field("appLinkAmazon", &T::appLinkAmazon)
        .Field("appLinkAppStore", &T::appLinkAppStore)
        .Field("googlePlayConfig", &T::googlePlayConfig)
        .Field("amazonConfig", &T::amazonConfig)
        .Field("appStoreConfig", &T::appStoreConfig)
        .Field("networkAProjectId_GP", &T::networkAProjectId_GP)
        .Field("networkAProjectId_AS", &T::networkAProjectId_AS)
        .Field("networkATestMode", &T::networkATestMode)
        .Field("networkAZone", &T::networkAZone)
        .Field("networkAZoneV4VC", &T::networkAZoneV4VC)
        .Field("adsInMainMenu", &T::adsInMainMenu)
        .Field("adsInGarage", &T::adsInGarage)
        .Field("adsInLoading", &T::adsInLoading)
        .Field("adsAtPause", &T::adsAtPause)
        .Field("adsAtMissionEnd", &T::adsAtMissionEnd)
        .Field("adsInGame", &T::adsInGame)
        .Field("delayBetweenAds", &T::delayBetweenAds)
        .Field("loggingEnabled", &T::loggingEnabled)
        .Field("videoSeconds", &T::videoSeconds)
        .Field("interstitialSeconds", &T::interstitialSeconds)
        .Field("failAllNetworks", &T::failAllNetworks);
}

}  // namespace game
