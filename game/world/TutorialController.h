#pragma once
// A screen-by-screen tutorial: each screen (`stageUI`) shows in turn, with a copy of its
// `nextStageButton` on the overlay; pressing it moves to the next screen, and after the last
// the tutorial is stored as viewed. The back key is off while it runs, and comes back when it
// completes or is left midway (disabled, scene change).
#include <vector>

#include "game/world/TutorialBehaviour.h"

namespace game {

class TutorialController : public TutorialBehaviour {
public:
    std::string TypeName() const override { return "TutorialController"; }

    struct Stage {
        engine::Ref<engine::GameObject> nextStageButton;
        engine::Ref<engine::GameObject> stageUI;
    };
    std::vector<Stage> stages;
    int currentStage = 0;

    void StartTutorial() override;
    void CompleteTutorial() override {}
    // Bound to the copied next buttons.
    void CompleteStage();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void ShowCurrentOrComplete();
    void ActivateScreen(const Stage& stage);
    void DeactivateScreen(const Stage& stage);
    void ReleaseBackButton();

    bool holdsBackButton_ = false;
    bool enteredForARace_ = false;  // the scene was opened for a race or online play
    int stageShown_ = -1;           // the screen whose next buttons are live
};

}  // namespace game
