#pragma once
// The cash machine and the homeless man, linked by the player's charity bonus (a percentage in
// the profile, 0-200):
//   Bankomat — a cash machine that pays (bonus / 100 + 1) x baseReward, give or take a spread
//     drawn per machine.
//   HomelessGuyMission — a donation (the start takes it, through HomelessGuyUI) raises the bonus
//     by 10 and he waves; a run that ends without success clears it. Hitting him makes the
//     money in his hat free to take: once, until the mission is next available.
//   Homeless — the man himself, what a swing strikes.
//   HomelessGuyUI — the mission HUD whose start button takes the donation first.
#include <string>

#include "engine/scene/LayerMask.h"
#include "engine/ui/Graphic.h"
#include "game/core/PlayerMoney.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionHuman.h"
#include "game/missions/MissionUI.h"
#include "game/missions/jobs/JobRandom.h"
#include "game/ui/InteractiveThumb.h"
#include "game/vehicles/Hittable.h"

namespace game {

// The HUD texts: the mission's name in the start dialog.
struct CharityTexts {
    std::string title;
    engine::Ref<engine::Text> titleText;
};

class Bankomat : public Mission, public CharityTexts {
public:
    std::string TypeName() const override { return "Bankomat"; }

    int baseReward = 100;
    int rewardSpread = 10;
    engine::LayerMask playerLayer;
    int generatedRewardSpread = 0;  // drawn when created, in [-rewardSpread, rewardSpread)

    int Reward() const;

    void Awake() override;
    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;
    void OnReward() override;
    void OnMissionStart() override {}
    void OnMissionEnd(bool) override {}
    void OnMissionReset() override {}
    void OnMissionDisable() override {}

private:
    JobRandom random_;
};

class HomelessGuyMission;

class Homeless : public engine::Component, public Hittable {
public:
    std::string TypeName() const override { return "Homeless"; }

    static constexpr float kWaveSeconds = 5.0f;

    engine::Ref<HomelessGuyMission> mission;
    engine::Ref<HumanAnimator> animator;
    engine::Ref<engine::Transform> model;  // laid down while he is dead
    bool IsDead = false;

    void Hit(Weapon* weapon, engine::GameObject* hitter) override;
    void Reset();
    void SayHello();

    void Awake() override;

private:
    void SetStage(int stage);
    engine::Routine Wave();
    engine::Quaternion modelRest_;
};

class HomelessGuyMission : public Mission, public CharityTexts {
public:
    std::string TypeName() const override { return "HomelessGuyMission"; }

    static constexpr float kBonusStep = 10.0f;
    static constexpr float kBonusCap = 200.0f;

    engine::Ref<engine::Transform> hat;
    std::string hatTargetTextId;
    int reward = 500;
    int charity = 100;
    engine::Ref<InteractiveThumb> hatInteractive;
    engine::Ref<Homeless> homeless;
    bool hatEmpty = false;  // taken since the mission was last available

    void OnGuyHit();
    void OnHatInteracted();

    void Awake() override;
    void OnPlayerInMissionTrigger(MissionTriggerType type, bool inTrigger) override;
    void OnMissionEnd(bool success) override;
    void OnMissionReset() override;
    void OnMissionStart() override {}
    void OnReward() override {}
    void OnMissionDisable() override {}

private:
    void ShowHatThumb(bool shown);
};

class HomelessGuyUI : public MissionUI {
public:
    std::string TypeName() const override { return "HomelessGuyUI"; }

    engine::Ref<PlayerMoney> money;

    void Awake() override;
    void OnStartMission() override;
};

}  // namespace game
