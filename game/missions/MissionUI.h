#pragma once
// The scene's one mission HUD. Entering a mission's start trigger attaches that mission; the
// HUD then shows the start dialog (or the lock timer of a locked mission), the running,
// finished and failed panels, the mission timer, and forwards the start, finish and exit
// buttons to the attached mission. Every panel and text is optional.
#include <string>

#include "engine/runtime/Component.h"
#include "engine/ui/Graphic.h"
#include "game/missions/Mission.h"
#include "game/ui/ColorGradient.h"
#include "game/ui/GUIGroup.h"

namespace game {

class MissionUI : public engine::Component {
public:
    std::string TypeName() const override { return "MissionUI"; }

    engine::Ref<GUIGroup> enterDialog;   // inside a START trigger
    engine::Ref<GUIGroup> exitDialog;    // inside a FINISH trigger
    engine::Ref<GUIGroup> enterUI;       // inside a START trigger, mission available
    engine::Ref<GUIGroup> enterTimerUI;  // inside a START trigger, mission locked
    engine::Ref<engine::Text> lockTimerText;
    engine::Ref<GUIGroup> preloaderUI;  // stage STARTED or CONNECTED (online play)
    engine::Ref<GUIGroup> mainUI;       // the attached mission runs
    engine::Ref<GUIGroup> finishUI;     // it finished with success
    engine::Ref<GUIGroup> failUI;       // it finished without success
    engine::Ref<GUIGroup> timerUI;      // its countdown runs
    engine::Ref<engine::Text> timer;
    ColorGradient timerGradient;            // timer colour at time left / total time
    engine::Ref<engine::Text> reward;       // reward offered (missions fill it)
    engine::Ref<engine::Text> finalReward;  // reward paid (missions fill it)
    // A result panel (finished or failed) closes itself this long after it shows, so a driver
    // need not reach for its button; 0 keeps it until the button.
    float resultSeconds = 0;
    engine::Ref<Mission> AttachedMission;

    void AttachMission(Mission* mission);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { OnGUI(); }

    virtual void UpdateMissionUI();
    // The start, finish and exit buttons.
    virtual void OnStartMission();
    virtual void OnFinishMission();
    virtual void OnExitMission();
    virtual void OnUpdateTimer(float current, float max);
    virtual void OnUpdateLockTimer(double timer);
    virtual void OnAttachedMissionChanged(Mission* newAttachedMission);
    virtual void OnMissionTimedActiveStateChanged(bool isTimerActive);
    virtual void AttachedMission_onMissionStageChanged(Mission::Stage stage, Mission* mission);
    // Per-frame drawing of HUDs that draw more (race boards); nothing in the base.
    virtual void OnGUI() {}

    // "m:ss" (truncated towards zero), and "h:mm:ss" above an hour.
    static std::string FormatTimer(double seconds);
    static std::string FormatLockTimer(double seconds);

private:
    void Unsubscribe();
    // Any mission starting (on this HUD or another) takes away the last result shown here.
    void OnAnyMissionStart(Mission* mission);
    engine::Routine CloseResultLater(engine::Ref<GUIGroup> panel);
    engine::RoutineId resultClose_ = 0;
    engine::Ref<Mission> subscribed_;
    engine::Ref<Mission> running_;       // the last attached mission seen running (for give up)
    engine::Ref<Mission> lastAttached_;  // the last mission whose circle the player was in
    engine::ListenerId stageListener_ = 0;
    engine::ListenerId timerListener_ = 0;
};

}  // namespace game
