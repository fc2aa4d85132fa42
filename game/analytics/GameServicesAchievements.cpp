/*
 * Forwards game events to the game services while enabled: each handler picks an id from
 * GameServicesIds and unlocks it, and a won race reports a lap score too. OnEnable and OnDisable
 * must stay mirrored, so a handler added in one is removed in the other. Without a
 * GameServicesInstance the events pass with no effect.
 */
#include "game/analytics/GameServicesAchievements.h"

#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "game/analytics/GameServices.h"
#include "game/core/GlobalEvents.h"
#include "game/missions/Mission.h"
#include "game/vehicles/PoliceBlinkerPickup.h"
#include "game/world/WorldPickupItem.h"

namespace game {
namespace {

void Unlock(const std::string& achievement) {
    if (auto* services = GameServicesInstance::Instance()) services->UnlockAchievement(achievement);
}

}  // namespace

int64_t GameServicesAchievements::LapScore(double bestSeconds) {
    // The two factors multiply by 1000 in all, and trunc cuts rather than rounds: 59.9996 s gives
    // 59999, not 60000.
    return static_cast<int64_t>(std::trunc(bestSeconds * 10000000.0 / 10000.0));
}

void GameServicesAchievements::OnEnable() {
    // A second enabling without a disabling between would otherwise register every handler twice.
    if (subscribed_) return;
    subscribed_ = true;
    GlobalEvents::onRefuelCarInGasStation.Add(this,
                                              &GameServicesAchievements::OnRefuelCarInGasStation);
    GlobalEvents::onWorldItemPickedUp.Add(this, &GameServicesAchievements::OnWorldItemPickedUp);
    GlobalEvents::onMissionEnd.Add(this, &GameServicesAchievements::OnMissionEnd);
    // A lambda cannot be named again for removal, so the returned id is kept for OnDisable.
    blinkerListener_ = PoliceBlinkerPickup::onPickedUp.Subscribe(
        this, [this](PoliceBlinkerPickup* pickup) { OnPoliceBlinkerPickedUp(pickup); });
}

void GameServicesAchievements::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    GlobalEvents::onRefuelCarInGasStation.Remove(
        this, &GameServicesAchievements::OnRefuelCarInGasStation);
    GlobalEvents::onWorldItemPickedUp.Remove(this, &GameServicesAchievements::OnWorldItemPickedUp);
    GlobalEvents::onMissionEnd.Remove(this, &GameServicesAchievements::OnMissionEnd);
    PoliceBlinkerPickup::onPickedUp.Unsubscribe(blinkerListener_);
    blinkerListener_ = 0;
}

void GameServicesAchievements::OnRefuelCarInGasStation() {
    Unlock(GameServicesIds::Get().achievement_gas_station);
}

void GameServicesAchievements::OnWorldItemPickedUp(WorldPickupItem* item) {
    // Leads to the same achievement as OnPoliceBlinkerPickedUp, for a blinker announced through
    // the general pickup event.
    if (item && item->TypeName() == "PoliceBlinkerPickup")
        Unlock(GameServicesIds::Get().achievement_police_patrol);
}

void GameServicesAchievements::OnPoliceBlinkerPickedUp(PoliceBlinkerPickup*) {
    Unlock(GameServicesIds::Get().achievement_police_patrol);
}

void GameServicesAchievements::OnMissionEnd(Mission* mission, bool success) {
    if (!mission || !success) return;
    const auto& ids = GameServicesIds::Get();
    // May be null: the score is then skipped, and Unlock makes its own check.
    auto* services = GameServicesInstance::Instance();
    // Exact types: a mission deriving from these does not count.
    const std::string type = mission->TypeName();
    if (type == "MultiplayerRace") {
        const bool desert = mission->missionID == "race_desert";
        if (!desert && mission->missionID != "race_waterfront") return;
        // The time comes from the preference store, under "race_desert_best_time" for the desert
        // race, so it is whatever is stored there when the event fires.
        const double best = engine::PlayerPrefs::GetFloat(mission->missionID + "_best_time", -1.0f);
        if (services)
            services->ReportScore(desert ? ids.leaderboard_desert : ids.leaderboard_port,
                                  LapScore(best));
        Unlock(desert ? ids.achievement_king_of_the_desert : ids.achievement_best_nimble_lucky);
    } else if (type == "GirlMission") {
        Unlock(ids.achievement_macho);
    }
}

}  // namespace game
