#pragma once
// Guided first-time explanations. A TutorialBehaviour runs its TutorialStage children one after
// the other and stores, once the last one completes, that it was viewed (an integer 1 under
// `prefsTag`). It can wait for the previous tutorial of a chain (`hyerarhycal`) or for a named
// one (`depended`) before it starts. Leaving a tutorial midway stores nothing: it runs again.
//
// Missions show their first-start explanation through a tutorial whose `prefsTag` is
// "{missionId}_tutorial": RunMissionTutorial finds it, and the mission starts once it is done.
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/ui/Selectable.h"

namespace game {

class TutorialCanvas;
class TutorialStage;

// Scene-bound actions at creation, at start and at completion.
struct StageEvents {
    engine::Notification<> init;
    engine::Notification<> activate;
    engine::Notification<> complete;
};

class TutorialBehaviour : public engine::Component {
public:
    std::string TypeName() const override { return "TutorialBehaviour"; }

    static constexpr int STAGE_UNDEFINED = -1;

    StageEvents events;
    std::string prefsTag = "tutorial";
    bool logStates = false;
    bool runOnStart = false;
    bool showAlways = false;  // kept for scene data; a viewed tutorial is never shown again
    bool depended = false;
    std::string dependedTutorialId;
    bool hyerarhycal = false;
    engine::Ref<TutorialBehaviour> previous;
    bool IsActive = false;
    engine::Ref<TutorialCanvas> canvas;  // the scene's overlay when not set
    std::vector<engine::Ref<TutorialStage>> tutorialStages;
    int currentStageIndex = STAGE_UNDEFINED;

    bool IsViewed() const;
    void SetIsViewed(bool value);
    static bool IsTutorialViewed(const std::string& id);
    int StagesCount() const { return static_cast<int>(tutorialStages.size()); }
    TutorialStage* Current() const;
    bool NeedToStart() const;

    // Runs whenever this tutorial completes (the mission hook waits on it).
    engine::Event<TutorialBehaviour*> onCompleted;

    // The first-start explanation of a mission: when a tutorial of the loaded scenes stores
    // "{missionId}_tutorial" and has not been viewed, it is started (its object activated) and
    // `then` runs once it completes; returns true. Otherwise returns false and `then` is not
    // called: the caller goes on at once.
    static bool RunMissionTutorial(const std::string& missionId, std::function<void()> then);

    virtual void StartTutorial();
    virtual void CompleteTutorial();

    void Awake() override;
    void Start() override;
    void OnDisable() override;

protected:
    void MakeCurrent(int index);
    void OnStageCompleted(TutorialStage* stage);
    void StopListening();
    engine::ListenerId stageListener_ = 0;
};

// One step of a TutorialBehaviour (a child of it).
class TutorialStage : public engine::Component {
public:
    std::string TypeName() const override { return "TutorialStage"; }

    StageEvents events;
    bool stopCar = false;     // kept for scene data
    bool stopPlayer = false;  // kept for scene data
    engine::Ref<TutorialBehaviour> tutorial;
    engine::Event<TutorialStage*> onComplete;
    engine::Event<TutorialStage*> onActivate;
    bool IsActive = false;

    virtual void Activate();
    virtual void Complete();

    void Awake() override;
};

// A marker on a button that completes the stage showing it.
class TutorialButton : public engine::Component {
public:
    std::string TypeName() const override { return "TutorialButton"; }
    engine::Ref<engine::Button> button;  // the button on the same object
    void Awake() override;
};

// A stage that shows a copy of `highlightUI` on the overlay and opens `popupUI`; pressing a
// TutorialButton (in the popup or on the overlay) completes it.
class TutorialStageGUI : public TutorialStage {
public:
    std::string TypeName() const override { return "TutorialStageGUI"; }

    engine::Ref<engine::GameObject> highlightUI;
    engine::Ref<engine::GameObject> popupUI;
    bool hideCanvasOnComplete = false;
    bool completeButtonInPopup = false;
    bool disablePopupButtons = false;

    void Activate() override;
    void Complete() override;
    void OnDisable() override;

private:
    // Listeners this stage put on buttons, so they come off again: a popup shared by several
    // stages must not pile them up.
    struct Added {
        engine::Ref<engine::Button> button;
        engine::ListenerId id;
    };
    std::vector<Added> added_;
    void RemoveButtonListeners();
};

}  // namespace game
