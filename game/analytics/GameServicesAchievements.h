#pragma once
// Turns game events into achievements and leaderboard scores: a refuel at a gas station, the
// police-blinker pickup, and the successful end of the girl mission and of the two online races.
#include <cstdint>
#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace game {

class Mission;
class WorldPickupItem;
class PoliceBlinkerPickup;

class GameServicesAchievements : public engine::Component {
public:
    std::string TypeName() const override { return "GameServicesAchievements"; }

    void OnEnable() override;
    void OnDisable() override;

    // The leaderboard score of a best lap stored in seconds: whole milliseconds, computed in
    // double so 83.4567 s reports 83456.
    static int64_t LapScore(double bestSeconds);

private:
    void OnRefuelCarInGasStation();
    void OnWorldItemPickedUp(WorldPickupItem* item);
    void OnMissionEnd(Mission* mission, bool success);
    // The city's police blinker is its own kind of pickup with its own event.
    void OnPoliceBlinkerPickedUp(PoliceBlinkerPickup* pickup);

    bool subscribed_ = false;
    engine::ListenerId blinkerListener_ = 0;
};

}  // namespace game
