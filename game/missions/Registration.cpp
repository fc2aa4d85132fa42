// Scene data names of the mission framework: components, fields and bindable operations.
#include "engine/audio/AudioClipField.h"
#include "engine/scene/TypeRegistry.h"
#include "game/camera/CameraTarget.h"
#include "game/core/PlayerMoney.h"
#include "game/missions/MissionHuman.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionTrigger.h"
#include "game/missions/MissionUI.h"
#include "game/missions/RewardMissions.h"
#include "game/vehicles/GameController.h"
#include "game/vehicles/Trunk.h"

namespace game {

// Each string is the name scene data uses, and the member pointer beside it says what that name
// reaches. Renaming a member needs just the pointer changed; changing a string cuts off data
// written with the old one. Inside these blocks a bare `type` is the description being built,
// while &T::type is the component's own field.
CD_REGISTER_COMPONENT(Mission) {
    using T = Mission;
    // These numbers have to agree with the values of the C++ enum, and a new enumerator needs its
    // own entry here before data can name it.
    engine::RegisterEnum<Mission::Type>("Mission.Type", {{"MAIN", 0}, {"SIDE", 1}, {"INSTANT", 2}});
    engine::RegisterEnum<Mission::DayTime>("Mission.DayTime",
                                           {{"NIGHT", 0}, {"MORNING", 1}, {"DAY", 2}});
    // MissionUI shows its preloader panel for STARTED and CONNECTED, and hides it on a change to
    // one of the others.
    engine::RegisterEnum<Mission::Stage>("Mission.Stage", {{"DISABLED", 0},
                                                           {"STARTED", 1},
                                                           {"CONNECTED", 2},
                                                           {"COUNTDOWN", 3},
                                                           {"PLAYING", 4},
                                                           {"FINISHED", 5}});
    // Settings and the state of a run (CurrentStage, Started, Finished, Success) are registered
    // side by side, so data can name both. FinishMission takes the success flag, which a binding
    // has to supply.
    type.Field("logs", &T::logs)
        .Field("missionID", &T::missionID)
        .Field("showAlways", &T::showAlways)
        .Field("type", &T::type)
        .Field("isOnlineMission", &T::isOnlineMission)
        .Field("dayTime", &T::dayTime)
        .Field("applyDayTime", &T::applyDayTime)
        .Field("alwaysShowTutorial", &T::alwaysShowTutorial)
        .Field("firstTimeTutorial", &T::firstTimeTutorial)
        .Field("onMissionFinish", &T::onMissionFinish)
        .Field("lockMinutesAfterComplete", &T::lockMinutesAfterComplete)
        .Field("ui", &T::ui)
        .Field("gameController", &T::gameController)
        .Field("CarTrunk", &T::CarTrunk)
        .Field("money", &T::money)
        .Field("missionObjects", &T::missionObjects)
        .Field("missionTriggers", &T::missionTriggers)
        .Field("CurrentStage", &T::CurrentStage)
        .Field("Finished", &T::Finished)
        .Field("Started", &T::Started)
        .Field("Success", &T::Success)
        .Field("camTargets", &T::camTargets)
        .Field("originSunRotation", &T::originSunRotation)
        .Field("tutorialShown", &T::tutorialShown)
        .Operation("StartMission", &T::StartMission)
        .Operation("FinishMission", &T::FinishMission)
        .Operation("ResetMission", &T::ResetMission)
        .Operation("DisableMission", &T::DisableMission)
        .Operation("HideMission", &T::HideMission)
        .Operation("ShowMission", &T::ShowMission)
        .Operation("ClearTargets", &T::ClearTargets);
}

// IsTimerActive and MissionTimer are state of the countdown. A value given to MissionTimer in data
// does not survive the first countdown of a run, which overwrites it with missionTime.
CD_REGISTER_COMPONENT(TimedMission) {
    using T = TimedMission;
    type.Base<Mission>()
        .Field("missionTime", &T::missionTime)
        .Field("startTimerAtStart", &T::startTimerAtStart)
        .Field("successAtTimerEnd", &T::successAtTimerEnd)
        .Field("IsTimerActive", &T::IsTimerActive)
        .Field("MissionTimer", &T::MissionTimer)
        .Operation("StartMissionTimer", &T::StartMissionTimer)
        .Operation("StopMissionTimer", &T::StopMissionTimer);
}

// The text and reward fields appear again under TimedRewardMission, because the two classes have
// no common base below Mission that could hold them. A field added to one is not added to the
// other.
CD_REGISTER_COMPONENT(InstantRewardMission) {
    using T = InstantRewardMission;
    type.Base<Mission>()
        .Field("reward", &T::reward)
        .Field("title", &T::title)
        .Field("objective", &T::objective)
        .Field("titleText", &T::titleText)
        .Field("objectiveText", &T::objectiveText);
}

CD_REGISTER_COMPONENT(TimedRewardMission) {
    using T = TimedRewardMission;
    // The base is TimedMission rather than Mission, so the countdown settings stay reachable under
    // this component too. An empty target is allowed: the mission then starts without a marker.
    type.Base<TimedMission>()
        .Field("reward", &T::reward)
        .Field("title", &T::title)
        .Field("objective", &T::objective)
        .Field("titleText", &T::titleText)
        .Field("objectiveText", &T::objectiveText)
        .Field("target", &T::target)
        .Field("targetTitle", &T::targetTitle);
}

// The mission field may stay empty in the scene, since the trigger looks for one on itself and its
// parents. The flag that limits its warning is private state and has no name here.
CD_REGISTER_COMPONENT(MissionTrigger) {
    using T = MissionTrigger;
    // The enum's name in data carries the class prefix, although the C++ type is
    // MissionTriggerType and the class has just an alias for it.
    engine::RegisterEnum<MissionTriggerType>("MissionTrigger.Type", {{"START", 0}, {"FINISH", 1}});
    type.Base<ColliderTrigger>()
        .Field("type", &T::type)
        .Field("mask", &T::mask)
        .Field("missionSuccess", &T::missionSuccess)
        .Field("speedTreshold", &T::speedTreshold)
        .Field("mission", &T::mission);
}

// The enum here goes by its plain name, without the "Class." prefix that the enums of Mission and
// MissionTrigger have. Data must spell it the same way.
CD_REGISTER_COMPONENT(MissionObject) {
    using T = MissionObject;
    engine::RegisterEnum<MissionObjectType>("MissionObjectType",
                                            {{"ENABLE_OWNED", 0}, {"DISABLE_OWNED", 1}});
    type.Field("any", &T::any)
        .Field("owner", &T::owner)
        .Field("type", &T::type)
        .Field("supportOnline", &T::supportOnline);
}

// These three are fields alone; no operation is registered, so a binding has no method of this
// component to call by name.
CD_REGISTER_COMPONENT(HumanAnimator) {
    type.Field("stage", &HumanAnimator::stage)
        .Field("speed", &HumanAnimator::speed)
        .Field("model", &HumanAnimator::model);
}

// The animator, agent and audio links sit beside plain settings and the IsDead state. Reset and
// SetStage are the two methods a binding can call.
CD_REGISTER_COMPONENT(MissionHuman) {
    using T = MissionHuman;
    type.Field("defaultStage", &T::defaultStage)
        .Field("hittable", &T::hittable)
        .Field("walkable", &T::walkable)
        .Field("walkSpeed", &T::walkSpeed)
        .Field("die", &T::die)
        .Field("originRot", &T::originRot)
        .Field("originPos", &T::originPos)
        .Field("animator", &T::animator)
        .Field("agent", &T::agent)
        .Field("audio", &T::audio)
        .Field("IsDead", &T::IsDead)
        .Operation("Reset", &T::Reset)
        .Operation("SetStage", &T::SetStage);
}

// Registers the active mission and the two lists, with no operation: missions are started through
// Mission or MissionUI instead.
CD_REGISTER_COMPONENT(MissionManager) {
    using T = MissionManager;
    type.Field("activeMission", &T::activeMission)
        .Field("missions", &T::missions)
        .Field("objects", &T::objects);
}

// The operations are pointers to virtual methods, so a call through them reaches the override of
// the actual object. HomelessGuyUI relies on this: it registers no start button of its own, yet a
// binding to OnStartMission runs its version, which takes the payment first.
CD_REGISTER_COMPONENT(MissionUI) {
    using T = MissionUI;
    type.Field("enterDialog", &T::enterDialog)
        .Field("exitDialog", &T::exitDialog)
        .Field("enterUI", &T::enterUI)
        .Field("enterTimerUI", &T::enterTimerUI)
        .Field("lockTimerText", &T::lockTimerText)
        .Field("preloaderUI", &T::preloaderUI)
        .Field("mainUI", &T::mainUI)
        .Field("finishUI", &T::finishUI)
        .Field("failUI", &T::failUI)
        .Field("timerUI", &T::timerUI)
        .Field("timer", &T::timer)
        .Field("timerGradient", &T::timerGradient)
        .Field("reward", &T::reward)
        .Field("finalReward", &T::finalReward)
        .Field("resultSeconds", &T::resultSeconds)
        .Field("AttachedMission", &T::AttachedMission)
        .Operation("UpdateMissionUI", &T::UpdateMissionUI)
        .Operation("OnStartMission", &T::OnStartMission)
        .Operation("OnFinishMission", &T::OnFinishMission)
        .Operation("OnExitMission", &T::OnExitMission);
}

}  // namespace game
