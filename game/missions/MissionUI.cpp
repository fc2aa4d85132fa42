/*
 * Keeps a set of HUD panels in step with one attached mission. AttachMission moves the stage and
 * timer listeners from the old mission to the new one, and UpdateMissionUI then derives the
 * visible panels from the Started, Finished and Success flags. Button handlers pass the player's
 * choice back to the mission. Two further references outlive an attachment: one lets the exit
 * button reach a run the HUD has let go, the other tells whose result popup is on screen.
 */
#include "game/missions/MissionUI.h"

#include <cmath>

#include "engine/runtime/Format.h"
#include "game/core/GlobalEvents.h"
#include "game/missions/TimedMission.h"

namespace game {

namespace {

// Switches the whole object on or off, while SetPanel below goes through the panel's own
// SetVisible.
void SetObjectActive(GUIGroup* panel, bool active) {
    if (panel) panel->gameObject()->SetActive(active);
}

void SetPanel(const engine::Ref<GUIGroup>& panel, bool visible) {
    if (panel) panel->SetVisible(visible);
}

}  // namespace

void MissionUI::Awake() {
    SetObjectActive(mainUI.Get(), false);
    SetObjectActive(finishUI.Get(), false);
    SetObjectActive(failUI.Get(), false);
    SetObjectActive(enterDialog.Get(), false);
    SetObjectActive(exitDialog.Get(), false);
}

void MissionUI::OnEnable() {
    GlobalEvents::onMissionStart.Add(this, &MissionUI::OnAnyMissionStart);
}

void MissionUI::OnDisable() {
    GlobalEvents::onMissionStart.Remove(this, &MissionUI::OnAnyMissionStart);
    Unsubscribe();
}

void MissionUI::OnAnyMissionStart(Mission*) {
    // The pending close goes first, or it could later hide a result that the new run has put up.
    if (resultClose_) StopRoutine(resultClose_);
    resultClose_ = 0;
    SetPanel(finishUI, false);
    SetPanel(failUI, false);
}

void MissionUI::AttachMission(Mission* mission) {
    // A result popup belongs to its mission: another mission's circle closes it, so it never
    // lies over that circle's offer.
    if (mission && lastAttached_ && lastAttached_.Get() != mission) {
        SetPanel(finishUI, false);
        SetPanel(failUI, false);
    }
    // A null attach leaves this as it is, so going out and back into the same circle keeps the
    // popup, while A, then none, then B closes it.
    if (mission) lastAttached_ = engine::Ref<Mission>(mission);
    // Runs before AttachedMission is assigned: an override sees the old mission in the field and
    // the new one as its argument.
    OnAttachedMissionChanged(mission);
    AttachedMission = mission;
}

void MissionUI::UpdateMissionUI() {
    if (Mission* a = AttachedMission.Get(); a && a->Started && !a->Finished)
        running_ = engine::Ref<Mission>(a);
    Mission* m = AttachedMission.Get();
    if (!m) return;
    GUIGroup* result = m->Finished ? (m->Success ? finishUI : failUI).Get() : nullptr;
    // Must be read before the SetPanel calls below change the panel. A result already on screen is
    // not new, so repeated updates don't restart its closing time; one that is fading out counts
    // as new.
    const bool newResult = result && !(result->IsShown() && !result->IsHiding());
    SetPanel(mainUI, m->Started && !m->Finished);
    SetPanel(finishUI, m->Finished && m->Success);
    SetPanel(failUI, m->Finished && !m->Success);
    if (newResult && resultSeconds > 0) {
        if (resultClose_) StopRoutine(resultClose_);
        resultClose_ = StartRoutine(CloseResultLater(engine::Ref<GUIGroup>(result)));
    }
    if (m->Started && enterDialog) enterDialog->Hide();
    if (m->Finished && exitDialog) exitDialog->Hide();
}

engine::Routine MissionUI::CloseResultLater(engine::Ref<GUIGroup> panel) {
    co_await engine::Wait(resultSeconds);
    // Cleared once the wait is over, so that nobody stops a routine that has already done its
    // work.
    resultClose_ = 0;
    if (GUIGroup* p = panel.Get()) p->Hide();
}

void MissionUI::OnStartMission() {
    // Comes before the start, because a timer started by the mission raises the event that shows
    // this panel.
    SetObjectActive(timerUI.Get(), false);
    Mission* m = AttachedMission.Get();
    if (m && !m->Started) m->StartMission();
    // The flags are read again since StartMission may leave the mission unstarted.
    if (m && m->Started && !m->Finished) running_ = engine::Ref<Mission>(m);
}

void MissionUI::OnFinishMission() {
    Mission* m = AttachedMission.Get();
    if (m && m->Started && !m->Finished) m->FinishMission(true);
}

void MissionUI::OnExitMission() {
    Mission* m = AttachedMission.Get();
    // The give-up button belongs to the run in progress even when the HUD has let it go (the
    // player drove out of its start circle, or through another mission's).
    if (!m || !m->Started || m->Finished) m = running_.Get();
    if (m && m->Started && !m->Finished) m->FinishMission(false);
}

std::string MissionUI::FormatTimer(double seconds) {
    // 125.9 seconds gives 2 minutes and 5 seconds, shown as "2:05".
    const auto minutes = static_cast<int64_t>(std::trunc(seconds / 60));
    const auto secs = static_cast<int64_t>(std::trunc(std::fmod(seconds, 60.0)));
    return engine::Format("{0}:{1:00}", minutes, secs);
}

std::string MissionUI::FormatLockTimer(double seconds) {
    // Exactly 3600 still reads "60:00"; 3725 becomes "1:02:05".
    if (seconds > 3600) {
        const auto hours = static_cast<int64_t>(std::trunc(seconds / 3600));
        const double rest = std::fmod(seconds, 3600.0);
        const auto minutes = static_cast<int64_t>(std::trunc(rest / 60));
        const auto secs = static_cast<int64_t>(std::trunc(std::fmod(rest, 60.0)));
        return engine::Format("{0}:{1:00}:{2:00}", hours, minutes, secs);
    }
    return FormatTimer(seconds);
}

void MissionUI::OnUpdateTimer(float current, float max) {
    if (!timer) return;
    timer->SetText(FormatTimer(current));
    // A total of zero takes the gradient's start instead of dividing by zero.
    timer->color = timerGradient.Evaluate(max > 0 ? current / max : 0.0f);
}

void MissionUI::OnUpdateLockTimer(double t) {
    if (lockTimerText) lockTimerText->SetText(FormatLockTimer(t));
}

void MissionUI::Unsubscribe() {
    // Works on the mission actually subscribed to, not on AttachedMission. If that mission is
    // gone, just the ids are cleared.
    if (Mission* old = subscribed_.Get()) {
        if (stageListener_) old->onMissionStageChanged.Unsubscribe(stageListener_);
        if (auto* timed = dynamic_cast<TimedMission*>(old); timed && timerListener_)
            timed->onTimerActiveStateChanged.Unsubscribe(timerListener_);
    }
    subscribed_ = nullptr;
    stageListener_ = timerListener_ = 0;
}

void MissionUI::OnAttachedMissionChanged(Mission* mission) {
    Unsubscribe();
    if (!mission) return;
    subscribed_ = mission;
    stageListener_ =
        mission->onMissionStageChanged.Subscribe(this, [this](Mission::Stage stage, Mission* m) {
            AttachedMission_onMissionStageChanged(stage, m);
        });
    // For other missions timerListener_ keeps the 0 that Unsubscribe gave it, meaning no listener.
    if (auto* timed = dynamic_cast<TimedMission*>(mission))
        timerListener_ = timed->onTimerActiveStateChanged.Subscribe(
            this, [this](bool active) { OnMissionTimedActiveStateChanged(active); });
}

void MissionUI::OnMissionTimedActiveStateChanged(bool active) {
    SetPanel(timerUI, active);
}

void MissionUI::AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission*) {
    SetPanel(preloaderUI, stage == Mission::Stage::STARTED || stage == Mission::Stage::CONNECTED);
}

}  // namespace game
