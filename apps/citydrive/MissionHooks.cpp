#include "apps/citydrive/MissionHooks.h"

#ifdef CD_HAVE_MISSIONS
#include "game/missions/Mission.h"
#endif
#ifdef CD_HAVE_ANALYTICS
#include "game/analytics/GameServicesClient.h"
#endif
#ifdef CD_HAVE_WORLD
#include "game/world/TutorialBehaviour.h"
#endif
#if defined(CD_HAVE_RACES) && defined(CD_HAVE_CITYLIFE)
#include "engine/runtime/World.h"
#include "game/citylife/PolicePost.h"
#include "game/races/BaseRace.h"
#include "game/races/MultiplayerRace.h"
#endif

namespace app {

void InstallMissionHooks() {
#if defined(CD_HAVE_MISSIONS) && defined(CD_HAVE_ANALYTICS)
    game::Mission::gameServicesUserId = [] { return game::GameServicesClient::Get().UserId(); };
#endif
#if defined(CD_HAVE_MISSIONS) && defined(CD_HAVE_WORLD)
    // A tutorial of the scene stored as "{missionId}_tutorial" explains a mission first.
    game::Mission::runMissionTutorial = game::TutorialBehaviour::RunMissionTutorial;
#endif
#if defined(CD_HAVE_RACES) && defined(CD_HAVE_CITYLIFE)
    // The speed checks stand down while a race runs, offline or online: the circuits cross
    // their zones.
    game::PolicePost::standDown = [] {
        if (game::BaseRace::AnyRunning()) return true;
        for (game::MultiplayerRace* race : engine::FindObjectsOfType<game::MultiplayerRace>())
            if (race->Started && !race->Finished) return true;
        return false;
    };
#endif
}

void RemoveMissionHooks() {
#ifdef CD_HAVE_MISSIONS
    game::Mission::gameServicesUserId = nullptr;
    game::Mission::runMissionTutorial = nullptr;
#endif
#if defined(CD_HAVE_RACES) && defined(CD_HAVE_CITYLIFE)
    game::PolicePost::standDown = nullptr;
#endif
}

}  // namespace app
