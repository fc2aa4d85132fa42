#include "apps/citydrive/MissionHooks.h"

#ifdef CD_HAVE_MISSIONS
#include "game/missions/Mission.h"
#endif
#ifdef CD_HAVE_ANALYTICS
#include "game/analytics/GameServicesClient.h"
#endif

namespace app {

void InstallMissionHooks() {
#if defined(CD_HAVE_MISSIONS) && defined(CD_HAVE_ANALYTICS)
    game::Mission::gameServicesUserId = [] { return game::GameServicesClient::Get().UserId(); };
#endif
}

void RemoveMissionHooks() {
#ifdef CD_HAVE_MISSIONS
    game::Mission::gameServicesUserId = nullptr;
#endif
}

}  // namespace app
