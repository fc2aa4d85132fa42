/*
 * Turns the stages of one online mission into visible panels and texts, and passes the player's
 * start and exit on to it. Awake finds the mission, OnEnable attaches to it, and from then on its
 * stage changes arrive in OnStageChanged, which switches the panels. Texts that change within a
 * stage are read from the mission in Update instead. The money hunt's screen adds its reward and
 * clock on top, so its overrides call the base versions first.
 */
#include "game/online/modes/OnlineMissionUI.h"

#include "engine/runtime/Format.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "game/core/GlobalEvents.h"
#include "game/core/SceneTransaction.h"
#include "game/online/OnlineMenu.h"
#include "game/ui/TextLookup.h"

namespace game {

namespace {
// Accepts null, so a screen may leave out panels it does not use.
void SetShown(GUIGroup* group, bool shown) {
    if (group) group->gameObject()->SetActive(shown);
}
}  // namespace

void OnlineMissionUI::Awake() {
    MissionUI::Awake();
    // A mission assigned in the scene is kept. Otherwise the nearest one among the parents is
    // taken, and only then any in the world.
    if (!mission) mission.Reset(GetComponentInParent<OnlineMission>(true));
    if (!mission) mission.Reset(engine::World::Get().FindFirstObjectOfType<OnlineMission>(true));
    if (!localizationManager) localizationManager.Reset(TextLookup::FindManager());
    const auto& hand = SceneTransaction::Instance();
    // A stored tag decides even when it is false; forceShowOnlineUI counts only when no tag was
    // handed over.
    const bool online = hand.HasKey(SceneTransaction::ONLINE_TAG)
                            ? hand.Get(SceneTransaction::ONLINE_TAG, false)
                            : forceShowOnlineUI;
    // Coming from the menu's online entry: the chosen mission's screen asks for a nickname.
    const std::string chosen = hand.GetString("online_mission", "");
    // With no mission chosen, any screen may ask; with one chosen, only the screen whose mission
    // id matches does.
    const bool mine = chosen.empty() || (mission && mission->missionID == chosen);
    if (nicknameUI && online && mine) nicknameUI->Show();
}

void OnlineMissionUI::OnEnable() {
    MissionUI::OnEnable();
    // The screen follows its one mission's stages (and timer) as the framework's screens do.
    AttachMission(mission.Get());
}

void OnlineMissionUI::OnDisable() {
    MissionUI::OnDisable();
    StopAllRoutines();
}

void OnlineMissionUI::AttachedMission_onMissionStageChanged(Mission::Stage stage,
                                                            Mission* attached) {
    MissionUI::AttachedMission_onMissionStageChanged(stage, attached);
    OnStageChanged(stage);
}

// Gives the fallback when the lookup finds no text for the key.
std::string OnlineMissionUI::Localized(const std::string& key, const std::string& fallback) const {
    return TextLookup::Find(localizationManager.Get(), key).value_or(fallback);
}

void OnlineMissionUI::StartMission() {
    OnlineMission* m = mission.Get();
    if (!m || m->IsStarted()) return;
    // The old result panels and the mode's leftovers are cleared before the start, because the
    // mission already reports STARTED from within it. A second press during a running game is
    // ignored above.
    SetShown(finishUI.Get(), false);
    SetShown(failUI.Get(), false);
    OnBeforeStart();
    m->StartMission();
}

void OnlineMissionUI::Exit() {
    // The game is ended before the scene switch, so the car is given back and the room left while
    // the scene still exists.
    if (OnlineMission* m = mission.Get()) m->FinishMission(false);
    if (const int menu = OnlineMenu::SceneIndex("mainmenu"); menu >= 0)
        GlobalEvents::OnIntentToSwitchScene(menu);
}

void OnlineMissionUI::OnStageChanged(MissionStage stage) {
    // The HUD is visible from STARTED through PLAYING.
    SetShown(hudUI.Get(), stage != MissionStage::DISABLED && stage != MissionStage::FINISHED);
    switch (stage) {
        case MissionStage::COUNTDOWN:
            SetShown(countdownUI.Get(), true);
            SetShown(gameUI.Get(), false);
            break;
        case MissionStage::PLAYING:
            SetShown(countdownUI.Get(), false);
            SetShown(gameUI.Get(), true);
            break;
        case MissionStage::FINISHED: {
            SetShown(countdownUI.Get(), false);
            SetShown(gameUI.Get(), false);
            // Without a mission the result counts as lost, so exactly one of the two panels is
            // requested.
            const bool won = mission && mission->Succeeded();
            SetShown(finishUI.Get(), won);
            SetShown(failUI.Get(), !won);
            break;
        }
        case MissionStage::DISABLED:
            SetShown(finishUI.Get(), false);
            SetShown(failUI.Get(), false);
            break;
        // STARTED and CONNECTED change only the HUD; their messages come from the status text in
        // Update.
        default:
            break;
    }
}

void OnlineMissionUI::Update() {
    OnlineMission* m = mission.Get();
    if (!m) return;
    // Copied on each update, since the countdown moves from "3" to "GO" without a stage change.
    if (countdownText) countdownText->SetText(m->countdownText);
    if (statusText) {
        switch (m->Stage()) {
            case MissionStage::STARTED:
                statusText->SetText(Localized("online_connecting", "Connecting..."));
                break;
            case MissionStage::CONNECTED:
                statusText->SetText(Localized("online_waiting_players", "Waiting for players..."));
                break;
            default:
                statusText->SetText("");
                break;
        }
    }
}

// --- money hunt

void MoneyPickupOnlineUI::Awake() {
    OnlineMissionUI::Awake();
    // Runs after the base Awake, which finds the mission that Hunt relies on.
    if (MoneyPickupOnline* hunt = Hunt(); hunt && rewardText)
        rewardText->SetText(engine::Format("0 - {0}", hunt->MaxReward));
}

void MoneyPickupOnlineUI::Update() {
    OnlineMissionUI::Update();
    MoneyPickupOnline* hunt = Hunt();
    if (!hunt) return;
    // The last shown values are remembered, so a text is set only when its number changes.
    if (rewardText && hunt->MaxReward != shownMax_) {
        shownMax_ = hunt->MaxReward;
        rewardText->SetText(engine::Format("0 - {0}", hunt->MaxReward));
    }
    if (hunt->IsStarted()) {
        if (currentRewardText && hunt->CurrentReward != shownCurrent_) {
            shownCurrent_ = hunt->CurrentReward;
            currentRewardText->SetText(std::to_string(hunt->CurrentReward));
        }
        // Rounds up to whole seconds, so the clock does not reach zero early: 59.2 becomes 60 and
        // shows "1:00", while 0 stays "0:00".
        const int left = static_cast<int>(hunt->timeLeft + 0.999f);
        if (timeText && left != shownSecondsLeft_) {
            shownSecondsLeft_ = left;
            timeText->SetText(engine::Format("{0}:{1:00}", left / 60, left % 60));
        }
    }
    // Taken from the current stage on each update, in addition to the switch made when the stage
    // changes.
    SetShown(countdownUI.Get(), hunt->Stage() == MissionStage::COUNTDOWN);
}

}  // namespace game
