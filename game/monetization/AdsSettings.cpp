/*
 * Holds the one set of advertisement settings, loaded on first use, and picks values from it by
 * store. Instance fills the cache and returns a reference into it, so changes made through that
 * reference last until Reset.
 */
#include "game/monetization/AdsSettings.h"

#include <optional>

#include "game/core/DataAssetUtil.h"

namespace game {
namespace {

std::optional<AdsSettingsV2>& Cache() {
    static std::optional<AdsSettingsV2> cache;
    return cache;
}

}  // namespace

// Static, so it stays as set when Reset discards the loaded settings.
bool AdsSettingsV2::forceFailure = false;

const char* AdsTypeName(AdsType type) {
    switch (type) {
        case AdsType::AdNetworkA:
            return "AdNetworkA";
        case AdsType::AdNetworkB:
            return "AdNetworkB";
        case AdsType::AdNetworkC:
            return "AdNetworkC";
        case AdsType::USE_ORDER:
            return "USE_ORDER";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::string AdsSettingsV2::DeveloperURL() const {
    switch (market) {
        case AdsMarket::GooglePlay:
            return pubLinkGP;
        case AdsMarket::Amazon:
            return pubLinkAmazon;
        case AdsMarket::AppStore:
            return pubLinkAppStore;
    }
    return {};
}

std::string AdsSettingsV2::AppMarketURL() const {
    switch (market) {
        case AdsMarket::GooglePlay:
            return appLinkGP;
        case AdsMarket::Amazon:
            return appLinkAmazon;
        case AdsMarket::AppStore:
            return appLinkAppStore;
    }
    return {};
}

AdsSettingsV2& AdsSettingsV2::Instance() {
    auto& cache = Cache();
    if (!cache) {
        cache = DataAssetUtil::Get<AdsSettingsV2>("AdsSettings");
        // Without the asset, default settings are used, so callers always get an object.
        if (!cache) cache.emplace();
    }
    return *cache;
}

void AdsSettingsV2::Reset() {
    // The next Instance() loads anew. References obtained earlier are invalid from here on and
    // must be fetched again.
    Cache().reset();
}

}  // namespace game
