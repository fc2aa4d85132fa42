#include "game/analytics/GameServicesAchievements.h"

#include <cmath>

#include "game/analytics/GameServices.h"
#include "game/core/GlobalEvents.h"

namespace game {
namespace {

void Unlock(const std::string& achievement) {
    if (auto* services = GameServicesInstance::Instance()) services->UnlockAchievement(achievement);
}

}  // namespace

int64_t GameServicesAchievements::LapScore(double bestSeconds) {
    return static_cast<int64_t>(std::trunc(bestSeconds * 10000000.0 / 10000.0));
}

void GameServicesAchievements::OnEnable() {
    if (subscribed_) return;
    subscribed_ = true;
    GlobalEvents::onRefuelCarInGasStation.Add(this,
                                              &GameServicesAchievements::OnRefuelCarInGasStation);
    GlobalEvents::onWorldItemPickedUp.Add(this, &GameServicesAchievements::OnWorldItemPickedUp);
    GlobalEvents::onMissionEnd.Add(this, &GameServicesAchievements::OnMissionEnd);
}

void GameServicesAchievements::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    GlobalEvents::onRefuelCarInGasStation.Remove(
        this, &GameServicesAchievements::OnRefuelCarInGasStation);
    GlobalEvents::onWorldItemPickedUp.Remove(this, &GameServicesAchievements::OnWorldItemPickedUp);
    GlobalEvents::onMissionEnd.Remove(this, &GameServicesAchievements::OnMissionEnd);
}

void GameServicesAchievements::OnRefuelCarInGasStation() {
    Unlock(GameServicesIds::Get().achievement_gas_station);
}

void GameServicesAchievements::OnWorldItemPickedUp(WorldPickupItem* item) {
    (void)item;
}

void GameServicesAchievements::OnMissionEnd(Mission* mission, bool success) {
    (void)mission;
    (void)success;
}

}  // namespace game
