#include "game/world/TutorialController.h"

#include "game/core/MobileBehaviour.h"
#include "game/core/SceneTransaction.h"
#include "game/world/TutorialCanvas.h"

namespace game {

void TutorialController::Awake() {
    TutorialBehaviour::Awake();
    // Read before any Start takes the hand-off: a city opened for a race or an online game puts
    // the player in a car on a grid, where the on-foot first steps would only cover the controls.
    const SceneTransaction& handOff = SceneTransaction::Instance();
    enteredForARace_ = handOff.HasKey("race") || handOff.HasKey("online_mission") ||
                       handOff.Get(SceneTransaction::ONLINE_TAG, false);
}

void TutorialController::Start() {
    // Not viewed, so it shows on the next plain start.
    if (runOnStart && !enteredForARace_ && NeedToStart()) StartTutorial();
}

void TutorialController::StartTutorial() {
    if (IsActive) return;
    TutorialBehaviour::StartTutorial();
    currentStage = 0;
    ShowCurrentOrComplete();
    // Only while still running: a tutorial without screens is already done.
    if (IsActive) {
        BackButton::IsActive = false;
        holdsBackButton_ = true;
    }
}

void TutorialController::ShowCurrentOrComplete() {
    if (currentStage < static_cast<int>(stages.size())) {
        ActivateScreen(stages[static_cast<size_t>(currentStage)]);
        return;
    }
    TutorialBehaviour::CompleteTutorial();
    if (canvas) canvas->HideTutorialUI();
    ReleaseBackButton();
}

void TutorialController::ActivateScreen(const Stage& stage) {
    stageShown_ = currentStage;
    if (canvas) canvas->ClearCanvas();
    if (stage.nextStageButton && canvas) {
        engine::GameObject* copy = canvas->ShowTutorialUI(stage.nextStageButton.Get());
        if (copy) {
            // Every button of the copy moves on, once each (a button that also carries a
            // TutorialButton marker is the same button).
            const int shown = currentStage;
            for (engine::Button* b : copy->GetComponentsInChildren<engine::Button>(true)) {
                b->onClick.AddListener(this, [this, shown] {
                    if (shown == stageShown_) CompleteStage();
                });
            }
        }
    } else if (canvas) {
        canvas->ShowOverlay();
    }
    if (stage.stageUI) stage.stageUI->SetActive(true);
}

void TutorialController::DeactivateScreen(const Stage& stage) {
    if (stage.stageUI) stage.stageUI->SetActive(false);
}

void TutorialController::CompleteStage() {
    if (!IsActive || currentStage >= static_cast<int>(stages.size())) return;
    DeactivateScreen(stages[static_cast<size_t>(currentStage)]);
    currentStage += 1;
    ShowCurrentOrComplete();
}

void TutorialController::ReleaseBackButton() {
    if (!holdsBackButton_) return;
    holdsBackButton_ = false;
    BackButton::IsActive = true;
}

void TutorialController::OnDisable() {
    TutorialBehaviour::OnDisable();
    // Left midway: the back key must not stay off for the rest of the game.
    if (IsActive) {
        IsActive = false;
        if (currentStage < static_cast<int>(stages.size()))
            DeactivateScreen(stages[static_cast<size_t>(currentStage)]);
        if (canvas) canvas->HideTutorialUI();
    }
    ReleaseBackButton();
}

}  // namespace game
