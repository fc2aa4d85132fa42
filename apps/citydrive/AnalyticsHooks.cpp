/*
 * With CD_HAVE_ANALYTICS, points the analytics service and sharing at the game's folders and
 * detaches them at shut-down; without it the functions do nothing.
 */
#include "apps/citydrive/AnalyticsHooks.h"

#ifdef CD_HAVE_ANALYTICS
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/NativeShare.h"
#endif

namespace app {

void InstallAnalyticsHooks(const std::filesystem::path& dataDir,
                           const std::filesystem::path& contentRoot) {
#ifdef CD_HAVE_ANALYTICS
    auto& analytics = game::AnalyticsService::Get();
    // The directory and the defaults file are both set before ReloadRemoteSettings, so the reload
    // works with this run's paths.
    analytics.SetDirectory(dataDir);
    analytics.SetDefaultsFile(contentRoot / "assets" / "RemoteSettings.json");
    // The remote configuration of the desktop is local: it is there at once.
    analytics.ReloadRemoteSettings();
    game::NativeShare::dataDirectory = dataDir;
#else
    (void)dataDir;
    (void)contentRoot;
#endif
}

void SetShareCapture(std::function<bool(const std::string&, std::string&)> capture) {
#ifdef CD_HAVE_ANALYTICS
    game::NativeShare::capture = std::move(capture);
#else
    (void)capture;
#endif
}

void RemoveAnalyticsHooks() {
#ifdef CD_HAVE_ANALYTICS
    // Also destroys whatever the callable had captured.
    game::NativeShare::capture = nullptr;
    game::AnalyticsService::Get().SetDirectory({});
#endif
}

}  // namespace app
