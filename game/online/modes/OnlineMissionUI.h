#pragma once
// The screens of the online missions, mission screens of the framework attached to their
// mission: the countdown and game panels and the nickname dialog of any online mission, the
// finish and fail panels (`finishUI`, `failUI`), and the money hunt's reward and
// collected-money texts.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "game/missions/MissionUI.h"
#include "game/online/modes/MoneyPickupOnline.h"
#include "game/online/modes/OnlineMission.h"
#include "game/ui/GUIGroup.h"

namespace game {

class OnlineMissionUI : public MissionUI {
public:
    std::string TypeName() const override { return "OnlineMissionUI"; }

    engine::Ref<OnlineMission> mission;  // found among the parents or the scene when unset
    bool forceShowOnlineUI = false;
    engine::Ref<GUIGroup> countdownUI, gameUI, nicknameUI;
    engine::Ref<GUIGroup> hudUI;  // shown while the game is on (status, occupancy, leave)
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> statusText;  // what the mission is doing ("Connecting...")
    engine::Ref<engine::Component> localizationManager;

    // Bound to the start button and called by the nickname dialog.
    void StartMission();
    // Bound to the exit button: ends the game and goes back to the main menu.
    void Exit();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission* mission) override;

protected:
    virtual void OnBeforeStart() {}
    virtual void OnStageChanged(MissionStage stage);
    std::string Localized(const std::string& key, const std::string& fallback) const;
};

class MoneyPickupOnlineUI : public OnlineMissionUI {
public:
    std::string TypeName() const override { return "MoneyPickupOnlineUI"; }

    engine::Ref<engine::Text> currentRewardText;
    engine::Ref<engine::Text> rewardText;  // "0 - {0}" with the most money there is
    engine::Ref<engine::Text> timeText;

    MoneyPickupOnline* Hunt() const { return dynamic_cast<MoneyPickupOnline*>(mission.Get()); }

    void Awake() override;
    void Update() override;

private:
    // What the texts show, so they are formatted again only when it changes.
    int shownMax_ = -1, shownCurrent_ = -1, shownSecondsLeft_ = -1;
};

}  // namespace game
