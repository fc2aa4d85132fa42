#pragma once
// The two simplest missions the framework offers, placed in the city so it is played before
// the bigger jobs arrive, and small enough to copy from:
//
// - InstantRewardMission: type INSTANT; starting it pays `reward` at once (a cash bonus).
// - TimedRewardMission: a TimedMission; drive to its FINISH trigger (marked on screen with
//   `targetTitle`) before the time runs out to earn `reward`. It attaches the HUD itself while
//   it runs (when the HUD is free) and at its end.
//
// Both show their name (`title`, a language key) in `titleText` and the offered reward in the
// HUD's `reward` text while attached, what to do (`objective`) in `objectiveText` while they
// run, and what was paid in `finalReward`. Payment goes through PlayerMoney.
#include <string>

#include "engine/ui/Graphic.h"
#include "game/missions/TimedMission.h"

namespace game {

class InstantRewardMission : public Mission {
public:
    std::string TypeName() const override { return "InstantRewardMission"; }

    int reward = 500;
    std::string title;      // language key of the mission's name
    std::string objective;  // language key of what to do while it runs
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> objectiveText;

    InstantRewardMission() { type = Type::INSTANT; }

    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;
    void OnMissionStart() override;
    void OnMissionEnd(bool /*success*/) override {}
    void OnReward() override;
    void OnMissionReset() override {}
    void OnMissionDisable() override {}
};

class TimedRewardMission : public TimedMission {
public:
    std::string TypeName() const override { return "TimedRewardMission"; }

    int reward = 1000;
    std::string title;      // language key of the mission's name
    std::string objective;  // language key of what to do while it runs
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Transform> target;       // where to drive: the finish trigger
    std::string targetTitle = "mission_target";  // a language key

    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;
    void OnMissionStart() override;
    void OnMissionEnd(bool success) override;
    void OnTimerUpdate(float time) override;
    void OnReward() override;
    void OnMissionReset() override {}
    void OnMissionDisable() override {}

private:
    // The HUD follows the player into other missions' circles; a run takes it back as soon as
    // it is free again, and at its end, so its timer, panels and result show.
    void ReclaimHud(bool always);
};

// Shared by both: the name and offered reward into the HUD, the objective, the paid reward into
// money and the HUD. `key` is looked up in the scene's texts (the key itself when missing).
// `offerKey` formats the offered sum: a reward, or what a job pays in kind or costs ("Fare: {0}",
// "Donation: {0}").
std::string LocalizedText(const std::string& key);
void ShowOffer(Mission& mission, engine::Text* titleText, const std::string& title, int reward,
               const std::string& offerKey = "mission_reward");
void ShowObjective(engine::Text* objectiveText, const std::string& objective);
void PayReward(Mission& mission, int reward);

}  // namespace game
