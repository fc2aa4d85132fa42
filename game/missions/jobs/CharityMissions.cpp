/*
 * Implements a cash mission and a donation mission linked by one shared value, the charity bonus
 * in GameState. A successful donation raises the bonus and a failed one clears it, and Bankomat
 * works its reward out from it. The donation is taken by HomelessGuyUI before the mission starts,
 * so the mission itself just shows the sum. Hitting the man opens a second path, in which his hat
 * can be emptied for money.
 */
#include "game/missions/jobs/CharityMissions.h"

#include <algorithm>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameState.h"
#include "game/missions/RewardMissions.h"

namespace game {

// --- Bankomat

void Bankomat::Awake() {
    Mission::Awake();
    // The scene path is part of the seed, so two machines with the same missionID still get
    // different seeds.
    random_.Seed(missionID + "/" + transform()->Path());
    // Drawn once here and kept, so that the offer and the payment use the same spread.
    generatedRewardSpread = random_.Range(-rewardSpread, rewardSpread);
}

int Bankomat::Reward() const {
    // The bonus is a percentage on the base alone, and the spread is added afterwards: base 1000,
    // bonus 50 and spread -50 give 1450. The cast drops any fraction.
    float r = (GameState::CharityBonus() / 100.0f + 1.0f) * static_cast<float>(baseReward) +
              static_cast<float>(generatedRewardSpread);
    return static_cast<int>(r);
}

void Bankomat::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    if (inTrigger) ShowOffer(*this, titleText.Get(), title, Reward());
}

void Bankomat::OnReward() {
    // Worked out again at payment, so a bonus that changed since the offer changes the sum paid.
    PayReward(*this, Reward());
}

// --- Homeless

void Homeless::Awake() {
    if (!mission) mission.Reset(GetComponentInParent<HomelessGuyMission>(true));
    if (!animator) animator.Reset(GetComponentInChildren<HumanAnimator>(true));
    // SetStage turns the model from this stored rotation, not from its current one, so repeated
    // hits don't add up.
    if (model) modelRest_ = model->localRotation();
    IsDead = false;
}

void Homeless::SetStage(int stage) {
    if (animator) animator->SetInteger("stage", stage);
    // Whatever draws him: lying on his side while dead, sitting otherwise.
    if (model)
        model->SetLocalRotation(stage == -1 ? modelRest_ * engine::Quaternion::Euler({0, 0, 80})
                                            : modelRest_);
}

void Homeless::Hit(Weapon* /*weapon*/, engine::GameObject* /*hitter*/) {
    // Must come before IsDead is set: OnGuyHit attaches the HUD just while he is not yet dead, so
    // a hit on a man already down doesn't attach it again.
    if (mission) mission->OnGuyHit();
    SetStage(-1);
    IsDead = true;
    // Ends a wave in progress, which would otherwise sit him up again when its wait ran out.
    StopAllRoutines();
}

void Homeless::Reset() {
    StopAllRoutines();
    SetStage(0);
    IsDead = false;
}

void Homeless::SayHello() {
    IsDead = false;
    SetStage(5);
    // An earlier wave is dropped first, or its end would cut the new one short.
    StopAllRoutines();
    StartRoutine(Wave());
}

engine::Routine Homeless::Wave() {
    co_await engine::Wait(kWaveSeconds);
    SetStage(0);
    IsDead = false;
}

// --- HomelessGuyMission

void HomelessGuyMission::Awake() {
    Mission::Awake();
    if (hat)
        hatInteractive.Reset(hat->gameObject()->GetComponentInChildren<InteractiveThumb>(true));
    if (!homeless) homeless.Reset(GetComponentInChildren<Homeless>(true));
    // The thumb has to be looked up before this call, which does nothing while hatInteractive is
    // empty.
    ShowHatThumb(false);
    if (homeless) homeless->Reset();
}

void HomelessGuyMission::ShowHatThumb(bool shown) {
    if (hatInteractive) hatInteractive->gameObject()->SetActive(shown);
}

void HomelessGuyMission::OnPlayerInMissionTrigger(MissionTriggerType t, bool inTrigger) {
    Mission::OnPlayerInMissionTrigger(t, inTrigger);
    // The sum is what the player gives, not what he gets.
    if (inTrigger) ShowOffer(*this, titleText.Get(), title, charity, "mission_donation");
}

void HomelessGuyMission::OnMissionEnd(bool success) {
    if (success) {
        if (homeless) homeless->SayHello();
        // Display only: no money moves here.
        if (ui && ui->finalReward) ui->finalReward->SetText("-" + std::to_string(charity));
        // Each success adds one step, and the clamp keeps the total between 0 and kBonusCap.
        GameState::SetCharityBonus(
            std::clamp(GameState::CharityBonus() + kBonusStep, 0.0f, kBonusCap));
    } else {
        GameState::SetCharityBonus(0);
    }
}

void HomelessGuyMission::OnMissionReset() {
    ShowHatThumb(false);
    // Refills the hat, so that a hit can offer its money again.
    hatEmpty = false;
    if (homeless) homeless->Reset();
}

void HomelessGuyMission::OnGuyHit() {
    // The hat holds its money once: taken, it stays empty until the mission is next available.
    if (Available() && !hatEmpty) {
        ShowHatThumb(true);
        if (hat) ApplyTarget(hat.Get(), hatTargetTextId, true, false);
    }
    if (homeless && !homeless->IsDead && ui) ui->AttachMission(this);
}

void HomelessGuyMission::OnHatInteracted() {
    // An interaction counts just while the thumb is shown and the hat is full, so a second one
    // pays nothing.
    if (hatEmpty || !hatInteractive || !hatInteractive->gameObject()->activeSelf()) return;
    hatEmpty = true;
    if (money) money->AddMoney(reward);
    ShowHatThumb(false);
    ClearTargets();
}

// --- HomelessGuyUI

void HomelessGuyUI::Awake() {
    MissionUI::Awake();
    if (!money) {
        // A wallet set in the scene is kept; otherwise the first one found is used, and with none
        // at all the mission can't be started from this HUD.
        auto found = engine::FindObjectsOfType<PlayerMoney>(true);
        if (!found.empty()) money.Reset(found.front());
    }
}

void HomelessGuyUI::OnStartMission() {
    auto* mission = dynamic_cast<HomelessGuyMission*>(AttachedMission.Get());
    // These checks stand before the payment, so pressing start during a run or while the mission
    // is locked costs nothing.
    if (!mission || mission->Started || !mission->Available()) return;
    // A failed payment opens the money shop (PlayerMoney does) and starts nothing.
    if (money && money->GetMoney(mission->charity)) MissionUI::OnStartMission();
}

// A generatedRewardSpread given in data is overwritten in Awake; rewardSpread is the setting that
// counts.
CD_REGISTER_COMPONENT(Bankomat) {
    using T = Bankomat;
    type.Base<Mission>()
        .Field("baseReward", &T::baseReward)
        .Field("rewardSpread", &T::rewardSpread)
        .Field("playerLayer", &T::playerLayer)
        .Field("generatedRewardSpread", &T::generatedRewardSpread)
        .Field("title", &T::title)
        .Field("titleText", &T::titleText);
}

// Hit has no name here, so it is reached from C++ code and not through a binding.
CD_REGISTER_COMPONENT(Homeless) {
    type.Field("mission", &Homeless::mission)
        .Field("animator", &Homeless::animator)
        .Field("model", &Homeless::model)
        .Field("IsDead", &Homeless::IsDead)
        .Operation("Reset", &Homeless::Reset)
        .Operation("SayHello", &Homeless::SayHello);
}

// An empty homeless field is filled in Awake from the children, and hatInteractive is looked up
// again there whenever a hat is set.
CD_REGISTER_COMPONENT(HomelessGuyMission) {
    using T = HomelessGuyMission;
    type.Base<Mission>()
        .Field("hat", &T::hat)
        .Field("hatTargetTextId", &T::hatTargetTextId)
        .Field("reward", &T::reward)
        .Field("charity", &T::charity)
        .Field("hatInteractive", &T::hatInteractive)
        .Field("homeless", &T::homeless)
        .Field("hatEmpty", &T::hatEmpty)
        .Field("title", &T::title)
        .Field("titleText", &T::titleText)
        .Operation("OnGuyHit", &T::OnGuyHit)
        .Operation("OnHatInteracted", &T::OnHatInteracted);
}

CD_REGISTER_COMPONENT(HomelessGuyUI) {
    type.Base<MissionUI>().Field("money", &HomelessGuyUI::money);
}

}  // namespace game
