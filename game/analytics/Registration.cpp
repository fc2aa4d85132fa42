// Scene and asset data names of the analytics, game services and sharing types.
#include "engine/scene/TypeRegistry.h"
#include "game/analytics/AnalyticsComponents.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/GameServices.h"
#include "game/analytics/GameServicesAchievements.h"
#include "game/analytics/GameServicesScreen.h"
#include "game/analytics/NativeShare.h"

namespace game {

// The ids are data rather than constants, with the sign-in setting beside them. The quoted names
// are what the data uses, so a C++ member can be renamed freely while its string must stay.
CD_REGISTER_RECORD(GameServicesIds) {
    using T = GameServicesIds;
    type.Field("achievement_macho", &T::achievement_macho)
        .Field("achievement_police_patrol", &T::achievement_police_patrol)
        .Field("achievement_gas_station", &T::achievement_gas_station)
        .Field("achievement_king_of_the_desert", &T::achievement_king_of_the_desert)
        .Field("achievement_best_nimble_lucky", &T::achievement_best_nimble_lucky)
        .Field("leaderboard_desert", &T::leaderboard_desert)
        .Field("leaderboard_port", &T::leaderboard_port)
        .Field("signInSucceeds", &T::signInSucceeds);
}

// No fields to load, but the type still has to be registered to be known by name.
CD_REGISTER_COMPONENT(AnalyticsManager) {}

CD_REGISTER_COMPONENT(GUIAnalyticsButton) {
    type.Field("eventName", &GUIAnalyticsButton::eventName).Field("arg", &GUIAnalyticsButton::arg);
}

CD_REGISTER_COMPONENT(RemoteSettingsEvent) {
    type.Field("key", &RemoteSettingsEvent::key)
        .Field("onSettingsActive", &RemoteSettingsEvent::onSettingsActive);
}

CD_REGISTER_COMPONENT(GameServicesInstance) {
    using T = GameServicesInstance;
    // Fields hold data; operations expose methods by name.
    type.Field("autoConnect", &T::autoConnect)
        .Operation("Connect", &T::Connect)
        .Operation("ShowAchievements", &T::ShowAchievements)
        .Operation("ShowLeaderboards", &T::ShowLeaderboards)
        .Operation("SignOut", &T::SignOut);
}

CD_REGISTER_COMPONENT(GameServicesInstanceHelper) {
    using T = GameServicesInstanceHelper;
    // The cast names the ShowLeaderboard that takes no arguments.
    type.Field("connectedLeaderboard", &T::connectedLeaderboard)
        .Operation("Connect", &T::Connect)
        .Operation("ShowAchievements", &T::ShowAchievements)
        .Operation("ShowLeaderboards", &T::ShowLeaderboards)
        .Operation("ShowLeaderboard", static_cast<void (T::*)()>(&T::ShowLeaderboard))
        .Operation("SignOut", &T::SignOut);
}

// Its only state is the subscription bookkeeping, which is built at run time and does not belong
// in data.
CD_REGISTER_COMPONENT(GameServicesAchievements) {}

CD_REGISTER_COMPONENT(GameServicesScreen) {
    using T = GameServicesScreen;
    // Only Hide is exposed. Show needs a request string and is reached through the client's
    // onShowRequested instead.
    type.Field("panel", &T::panel)
        .Field("titleText", &T::titleText)
        .Field("listText", &T::listText)
        .Operation("Hide", &T::Hide);
}

CD_REGISTER_COMPONENT(NativeShare) {
    using T = NativeShare;
    // Share has three overloads, so its bare address would be ambiguous; the cast picks the one
    // without arguments, which builds its text from messageFormat. The static capture hook and
    // directories are set by the program, not by data.
    type.Field("messageFormat", &T::messageFormat)
        .Field("chooserTitle", &T::chooserTitle)
        .Operation("Share", static_cast<void (T::*)()>(&T::Share));
}

}  // namespace game
