// Scene data names of the tutorial, its stages, overlay and the help hints.
#include "engine/scene/TypeRegistry.h"
#include "game/world/HelpIndicator.h"
#include "game/world/TutorialBehaviour.h"
#include "game/world/TutorialCanvas.h"
#include "game/world/TutorialController.h"

namespace game {

// Registered as a record, not a component, because it is a plain struct held by value: both
// TutorialBehaviour and TutorialStage expose one as their `events` field.
CD_REGISTER_RECORD(StageEvents) {
    type.Field("init", &StageEvents::init)
        .Field("activate", &StageEvents::activate)
        .Field("complete", &StageEvents::complete);
}

CD_REGISTER_COMPONENT(TutorialCanvas) {
    type.Field("overlay", &TutorialCanvas::overlay)
        .Field("overlayTransform", &TutorialCanvas::overlayTransform)
        .Operation("HideTutorialUI", &TutorialCanvas::HideTutorialUI)
        .Operation("ClearCanvas", &TutorialCanvas::ClearCanvas);
}

// IsActive and currentStageIndex are exposed along with the settings, but StartTutorial overwrites
// IsActive, and the index too once there are stages. Leaving canvas or tutorialStages empty is
// valid, since Awake then looks them up. The C++ event onCompleted is not listed; scene data binds
// to `events.complete` instead.
CD_REGISTER_COMPONENT(TutorialBehaviour) {
    using T = TutorialBehaviour;
    type.Field("events", &T::events)
        .Field("prefsTag", &T::prefsTag)
        .Field("logStates", &T::logStates)
        .Field("runOnStart", &T::runOnStart)
        .Field("showAlways", &T::showAlways)
        .Field("depended", &T::depended)
        .Field("dependedTutorialId", &T::dependedTutorialId)
        .Field("hyerarhycal", &T::hyerarhycal)
        .Field("previous", &T::previous)
        .Field("IsActive", &T::IsActive)
        .Field("canvas", &T::canvas)
        .Field("tutorialStages", &T::tutorialStages)
        .Field("currentStageIndex", &T::currentStageIndex)
        .Operation("StartTutorial", &T::StartTutorial)
        .Operation("CompleteTutorial", &T::CompleteTutorial);
}

using TutorialControllerStage = TutorialController::Stage;
// The nested struct is passed through a plain alias, and the quoted string sets the name it is
// registered under, so renaming the alias does not affect scene data.
CD_REGISTER_RECORD_AS(TutorialControllerStage, "TutorialController.Stage") {
    using S = TutorialControllerStage;
    type.Field("nextStageButton", &S::nextStageButton).Field("stageUI", &S::stageUI);
}

CD_REGISTER_COMPONENT(TutorialController) {
    type.Base<TutorialBehaviour>()
        .Field("stages", &TutorialController::stages)
        .Field("currentStage", &TutorialController::currentStage)
        .Operation("CompleteStage", &TutorialController::CompleteStage);
}

// Activate and Complete are virtual, so these bindings run the override when the object is a
// TutorialStageGUI.
CD_REGISTER_COMPONENT(TutorialStage) {
    using T = TutorialStage;
    type.Field("events", &T::events)
        .Field("stopCar", &T::stopCar)
        .Field("stopPlayer", &T::stopPlayer)
        .Field("tutorial", &T::tutorial)
        .Field("IsActive", &T::IsActive)
        .Operation("Activate", &T::Activate)
        .Operation("Complete", &T::Complete);
}

// Lists only what this type adds to its base. The button listeners it collects in added_ are
// runtime state and stay out of scene data.
CD_REGISTER_COMPONENT(TutorialStageGUI) {
    using T = TutorialStageGUI;
    type.Base<TutorialStage>()
        .Field("highlightUI", &T::highlightUI)
        .Field("popupUI", &T::popupUI)
        .Field("hideCanvasOnComplete", &T::hideCanvasOnComplete)
        .Field("completeButtonInPopup", &T::completeButtonInPopup)
        .Field("disablePopupButtons", &T::disablePopupButtons);
}

// The field may be left unset when the button sits on the same object, because Awake fetches it
// from there.
CD_REGISTER_COMPONENT(TutorialButton) {
    type.Field("button", &TutorialButton::button);
}

// MarkViewed is bound by name here so that a control in the scene can call it without code.
CD_REGISTER_COMPONENT(HelpIndicator) {
    type.Field("id", &HelpIndicator::id)
        .Field("group", &HelpIndicator::group)
        .Operation("MarkViewed", &HelpIndicator::MarkViewed);
}

}  // namespace game
