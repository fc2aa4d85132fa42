#include "apps/citydrive/GameHooks.h"

#include "apps/citydrive/MissionHooks.h"
#include "apps/citydrive/OnlineHooks.h"

#include "apps/citydrive/MissionHooks.h"
#include "game/core/GamePause.h"
#include "game/online/OnlineService.h"
#include "game/service/TuningController.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/GameController.h"

namespace app {

namespace {

bool Connected() {
    return game::OnlineService::Default()->client().IsConnected();
}

}  // namespace

void InstallGameHooks() {
    // Online play: the pause menu and the in-car controls ask whether a room connection is up;
    // the game controller sets the client's rates when the city starts. Car events reach other
    // players once cars carry network views.
    game::GamePause::isConnected = Connected;
    game::GameController::network.isConnected = Connected;
    game::GameController::network.setRates = [](int sendRate, int serializationRate) {
        auto& client = game::OnlineService::Default()->client();
        client.SetSendRate(sendRate);
        client.SetSerializationRate(serializationRate);
    };
    // Every car the catalogue spawns wears its saved tuning (paint, wheels, engine level...).
    game::CarManager::onCarSpawned = [](engine::GameObject& car, const game::CarState&) {
        game::TuningController::PrepareSpawnedCar(car);
    };
    // The money shop, the ads behind the rewarded videos and the service stations' view of the
    // city: game/monetization's InstallEconomyHooks (called next to this).
    InstallMissionHooks();
    InstallOnlineHooks();
}

void RemoveGameHooks() {
    RemoveMissionHooks();
    game::GamePause::isConnected = nullptr;
    RemoveOnlineHooks();
    game::GameController::network = {};
    game::CarManager::onCarSpawned = nullptr;
}

}  // namespace app
