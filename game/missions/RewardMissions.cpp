/*
 * Holds the shared helpers that write a mission's name, offer, objective and payment to the HUD,
 * and two missions built on them. The offer is written when the player enters a trigger, the
 * objective at the start, and money and the final sum at the reward. The timed mission also takes
 * the HUD back when another mission has had it.
 */
#include "game/missions/RewardMissions.h"

#include "engine/runtime/Format.h"
#include "game/core/PlayerMoney.h"
#include "game/missions/MissionUI.h"
#include "game/missions/TimedMission.h"
#include "game/ui/TextLookup.h"

namespace game {

std::string LocalizedText(const std::string& key) {
    // An empty translation counts as missing too.
    if (auto found = TextLookup::Find(TextLookup::FindManager(), key); found && !found->empty())
        return *found;
    return key;
}

void ShowOffer(Mission& mission, engine::Text* titleText, const std::string& title, int reward,
               const std::string& offerKey) {
    if (titleText && !title.empty()) titleText->SetText(LocalizedText(title));
    if (!mission.ui || !mission.ui->reward) return;
    std::string format = LocalizedText(offerKey);  // "Reward: {0}"
    // Getting the key back means it has no text, so a reward of 500 shows as plain "500".
    if (format == offerKey) format = "{0}";
    mission.ui->reward->SetText(engine::Format(format, reward));
}

void ShowObjective(engine::Text* objectiveText, const std::string& objective) {
    if (objectiveText && !objective.empty()) objectiveText->SetText(LocalizedText(objective));
}

void PayReward(Mission& mission, int reward) {
    if (mission.money) mission.money->AddMoney(reward);
    if (mission.ui && mission.ui->finalReward)
        mission.ui->finalReward->SetText("+" + std::to_string(reward));
}

void InstantRewardMission::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    if (inTrigger) ShowOffer(*this, titleText.Get(), title, reward);
}

void InstantRewardMission::OnMissionStart() {
    ShowObjective(objectiveText.Get(), objective);
}

void InstantRewardMission::OnReward() {
    PayReward(*this, reward);
}

void TimedRewardMission::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    if (inTrigger) ShowOffer(*this, titleText.Get(), title, reward);
}

void TimedRewardMission::OnMissionStart() {
    TimedMission::OnMissionStart();
    ShowObjective(objectiveText.Get(), objective);
    if (target) ApplyTarget(target.Get(), targetTitle, true, false);
}

void TimedRewardMission::ReclaimHud(bool always) {
    // With `always` false another attached mission keeps the HUD; with true it is replaced.
    if (!ui || ui->AttachedMission == this) return;
    if (!always && ui->AttachedMission) return;
    ui->AttachMission(this);
    // The HUD was not listening when the timer event was raised, so the present state is handed
    // over directly.
    ui->OnMissionTimedActiveStateChanged(IsTimerActive);
    ui->UpdateMissionUI();
}

void TimedRewardMission::OnTimerUpdate(float time) {
    ReclaimHud(false);
    TimedMission::OnTimerUpdate(time);
}

void TimedRewardMission::OnMissionEnd(bool success) {
    // Comes before the base call, whose timer stop raises an event that the HUD must already be
    // listening to.
    ReclaimHud(true);
    TimedMission::OnMissionEnd(success);
}

void TimedRewardMission::OnReward() {
    PayReward(*this, reward);
}

}  // namespace game
