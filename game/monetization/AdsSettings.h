#pragma once
// The ads configuration: which networks rotate in which order, the target store and its links,
// the network ids, and the minimum time between interstitials. Read once from the data asset
// "AdsSettings" (data/assets/AdsSettings.json); a missing or broken asset gives the defaults.
#include <string>
#include <vector>

namespace game {

enum class AdsType { AdNetworkA = 0, AdNetworkB = 1, AdNetworkC = 2, USE_ORDER = 3 };
enum class AdsMarket { GooglePlay = 0, Amazon = 1, AppStore = 2 };
enum class AdShowType { PERIODICALLY = 0, AT_START = 1, MANUALLY = 2 };

const char* AdsTypeName(AdsType type);

struct NetworkBConfig {
    std::string appId;
    std::string zone;
    std::string zoneV4VC;
};

struct AdsSettingsV2 {
    std::vector<AdsType> AdsShowOrder{AdsType::AdNetworkA, AdsType::AdNetworkB,
                                      AdsType::AdNetworkC};
    AdsMarket market = AdsMarket::GooglePlay;
    std::string pubLinkGP, pubLinkAmazon, pubLinkAppStore;
    std::string appLinkGP, appLinkAmazon, appLinkAppStore;
    NetworkBConfig googlePlayConfig, amazonConfig, appStoreConfig;
    std::string networkAProjectId_GP, networkAProjectId_AS;
    bool networkATestMode = false;
    std::string networkAZone = "video";
    std::string networkAZoneV4VC = "rewardedVideo";
    bool adsInMainMenu = false, adsInGarage = false, adsInLoading = false, adsAtPause = false,
         adsAtMissionEnd = false, adsInGame = false;
    float delayBetweenAds = 0;
    bool loggingEnabled = false;
    std::string networkAProjectId;  // set at start from the store's field

    // The desktop stand-ins: how long a video plays before it counts as watched, and a switch
    // that makes every network report failure (also set by `--ads fail`).
    float videoSeconds = 5;
    float interstitialSeconds = 3;
    bool failAllNetworks = false;

    bool IsMarketUsingNetworkA() const {
        return market == AdsMarket::GooglePlay || market == AdsMarket::AppStore;
    }
    std::string DeveloperURL() const;
    std::string AppMarketURL() const;

    // The cached asset (loaded on first use).
    static AdsSettingsV2& Instance();
    // Drops the cache (tests, a new data root).
    static void Reset();
    // `--ads fail`: every network fails, whatever the asset says.
    static bool forceFailure;
};

}  // namespace game
