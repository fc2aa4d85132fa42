#pragma once
// The race screen: countdown, lap timer with milliseconds, best lap, lap counter, place, and
// leaderboard rows (PlayerUI) that list the cars of an online race.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "game/missions/MissionUI.h"
#include "game/ui/GUIGroup.h"

namespace game {

class BaseRace;

class PlayerUI : public engine::Component {
public:
    std::string TypeName() const override { return "PlayerUI"; }

    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::GameObject> disconnected;
    engine::Ref<GUIGroup> group;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::Text> distance;

    void Awake() override;
};

class RaceUI : public MissionUI {
public:
    std::string TypeName() const override { return "RaceUI"; }

    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> timerMillsText;
    engine::Ref<engine::Text> bestLapText;
    engine::Ref<engine::Text> bestLapMillsText;
    engine::Ref<engine::Text> lapText;
    engine::Ref<engine::Text> placeText;
    std::vector<engine::Ref<PlayerUI>> leaderboard;

    // "{0}:{1:00}" and ".{0:000}" of a time in seconds (both truncated).
    static std::string Minutes(float seconds);
    static std::string Millis(float seconds);

    void Awake() override;
    void Update() override;
    void OnUpdateTimer(float current, float max) override;
    void OnUpdateLap(int lap, int max);
    // Bound to the result panel: leaves the race (the opponents go, the own car comes back).
    void ExitRace();
    void AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission* mission) override;

private:
    // The race last shown: its result panel stays after the race lets the screen go.
    engine::Ref<BaseRace> lastRace_;
};

}  // namespace game
