/*
 * Runs tutorials as a chain of stages driven by completion events. StartTutorial makes stage 0
 * current, and MakeCurrent subscribes to that stage before activating it. When the stage
 * completes, OnStageCompleted advances to the next one or ends in CompleteTutorial, which stores
 * the viewed flag and notifies those waiting. One listener id is held at a time, so it is released
 * before another stage is taken. GUI stages add an overlay, a popup and button listeners around
 * the same Activate and Complete steps.
 */
#include "game/world/TutorialBehaviour.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/world/TutorialCanvas.h"

namespace game {

bool TutorialBehaviour::IsViewed() const {
    return engine::PlayerPrefs::GetInt(prefsTag, 0) == 1;
}

void TutorialBehaviour::SetIsViewed(bool value) {
    engine::PlayerPrefs::SetInt(prefsTag, value ? 1 : 0);
}

bool TutorialBehaviour::IsTutorialViewed(const std::string& id) {
    return engine::PlayerPrefs::GetInt(id, 0) == 1;
}

TutorialStage* TutorialBehaviour::Current() const {
    // The index starts at -1, so there is no current stage before the first start. MakeCurrent
    // takes a null result, whether from a bad index or an empty reference, as the end of the
    // tutorial.
    if (currentStageIndex < 0 || currentStageIndex >= StagesCount()) return nullptr;
    return tutorialStages[static_cast<size_t>(currentStageIndex)].Get();
}

bool TutorialBehaviour::NeedToStart() const {
    if (IsViewed()) return false;
    // A chained tutorial whose `previous` is not set does not pass this check.
    if (hyerarhycal && (!previous || !previous->IsViewed())) return false;
    if (depended && !IsTutorialViewed(dependedTutorialId)) return false;
    return true;
}

bool TutorialBehaviour::RunMissionTutorial(const std::string& missionId,
                                           std::function<void()> then) {
    const std::string tag = missionId + "_tutorial";
    if (missionId.empty() || IsTutorialViewed(tag)) return false;
    for (TutorialBehaviour* t : engine::FindObjectsOfType<TutorialBehaviour>(true)) {
        if (t->prefsTag != tag) continue;
        if (!t->gameObject()->activeInHierarchy()) t->gameObject()->SetActive(true);
        if (!t->isActiveAndEnabled()) return false;  // a parent is off: nothing can be shown
        // The subscription id is known only after Subscribe returns, yet the callback needs it to
        // remove itself, so both share it through this pointer. Removing itself makes the callback
        // run for one completion only.
        auto done = std::make_shared<engine::ListenerId>(0);
        *done = t->onCompleted.Subscribe(nullptr,
                                         [t, done, then = std::move(then)](TutorialBehaviour*) {
                                             t->onCompleted.Unsubscribe(*done);
                                             if (then) then();
                                         });
        // A tutorial already under way is not restarted from its first stage; `then` simply waits
        // for it to finish.
        if (!t->IsActive) t->StartTutorial();
        return true;
    }
    return false;
}

void TutorialBehaviour::Awake() {
    if (!canvas) canvas.Reset(engine::FindFirstObjectOfType<TutorialCanvas>(true));
    // Stages assigned in the scene take precedence; children are collected only when that list is
    // empty.
    if (tutorialStages.empty()) {
        for (TutorialStage* s : GetComponentsInChildren<TutorialStage>(false))
            tutorialStages.emplace_back(s);
    }
    events.init.Invoke();
}

void TutorialBehaviour::Start() {
    if (runOnStart && NeedToStart()) StartTutorial();
}

void TutorialBehaviour::OnDisable() {
    StopListening();
}

void TutorialBehaviour::StartTutorial() {
    IsActive = true;
    events.activate.Invoke();
    // Without stages no completion event would ever arrive, so the tutorial finishes at once and
    // is stored as viewed.
    if (tutorialStages.empty()) {
        CompleteTutorial();
        return;
    }
    MakeCurrent(0);
}

void TutorialBehaviour::MakeCurrent(int index) {
    StopListening();
    currentStageIndex = index;
    TutorialStage* stage = Current();
    if (!stage) {
        CompleteTutorial();
        return;
    }
    // Subscribing comes before Activate, so a stage that completes during its own activation is
    // still heard.
    stageListener_ =
        stage->onComplete.Subscribe(this, [this](TutorialStage* s) { OnStageCompleted(s); });
    stage->Activate();
}

void TutorialBehaviour::StopListening() {
    if (!stageListener_) return;
    // The id does not say which stage it came from, so every stage is asked to drop it.
    for (auto& s : tutorialStages)
        if (s) s->onComplete.Unsubscribe(stageListener_);
    stageListener_ = 0;
}

void TutorialBehaviour::OnStageCompleted(TutorialStage* stage) {
    if (stage != Current()) return;
    StopListening();
    // With three stages, completing index 1 moves on to index 2, and completing index 2 ends the
    // tutorial because 3 < 3 is false.
    if (currentStageIndex + 1 < StagesCount())
        MakeCurrent(currentStageIndex + 1);
    else
        CompleteTutorial();
}

// The state is updated and the flag stored before any callback, so handlers already see the
// tutorial as finished. Scene-bound actions run ahead of the onCompleted subscribers.
void TutorialBehaviour::CompleteTutorial() {
    IsActive = false;
    SetIsViewed(true);
    events.complete.Invoke();
    onCompleted.Invoke(this);
}

void TutorialStage::Awake() {
    if (!tutorial) tutorial.Reset(GetComponentInParent<TutorialBehaviour>(true));
    events.init.Invoke();
}

void TutorialStage::Activate() {
    events.activate.Invoke();
    if (tutorial && tutorial->logStates) engine::Log::Info("Activate stage " + name());
    onActivate.Invoke(this);
    IsActive = true;
}

void TutorialStage::Complete() {
    events.complete.Invoke();
    if (tutorial && tutorial->logStates) engine::Log::Info("Complete stage " + name());
    // Cleared before onComplete, because the tutorial's handler may activate the next stage within
    // that call.
    IsActive = false;
    onComplete.Invoke(this);
}

void TutorialButton::Awake() {
    if (!button) button.Reset(GetComponent<engine::Button>());
}

void TutorialStageGUI::Activate() {
    // The base call sets IsActive, without which Complete would ignore the button presses hooked
    // up below.
    TutorialStage::Activate();
    TutorialCanvas* overlayCanvas = tutorial ? tutorial->canvas.Get() : nullptr;
    engine::GameObject* overlay =
        overlayCanvas && overlayCanvas->overlay ? overlayCanvas->overlay->gameObject() : nullptr;
    // Completion buttons are searched in one place only: under the popup when
    // completeButtonInPopup is set, otherwise under the overlay.
    engine::GameObject* root = completeButtonInPopup ? popupUI.Get() : overlay;
    if (overlayCanvas) {
        if (highlightUI) {
            highlightUI->SetActive(true);
            overlayCanvas->ShowTutorialUI(highlightUI.Get());
        } else {
            overlayCanvas->ShowOverlay();
        }
    }
    if (popupUI) popupUI->SetActive(true);
    // Activating the stage a second time would otherwise leave the earlier listeners on the
    // buttons and call Complete twice for each press.
    RemoveButtonListeners();
    if (root) {
        for (TutorialButton* marker : root->GetComponentsInChildren<TutorialButton>(true)) {
            engine::Button* b =
                marker->button ? marker->button.Get() : marker->GetComponent<engine::Button>();
            if (!b) continue;
            bool already = std::any_of(added_.begin(), added_.end(),
                                       [b](const Added& a) { return a.button == b; });
            if (already) continue;  // one Complete per button, however it was found
            added_.push_back({engine::Ref<engine::Button>(b),
                              b->onClick.AddListener(this, [this] { Complete(); })});
        }
    }
    // This acts on the buttons under the overlay, inactive ones included, and leaves those in
    // popupUI alone.
    if (disablePopupButtons && overlay) {
        for (engine::Button* b : overlay->GetComponentsInChildren<engine::Button>(true))
            b->SetInteractable(false);
    }
}

void TutorialStageGUI::Complete() {
    if (!IsActive) return;  // a second press of the same button in one frame
    RemoveButtonListeners();
    TutorialCanvas* overlayCanvas = tutorial ? tutorial->canvas.Get() : nullptr;
    if (overlayCanvas) {
        if (hideCanvasOnComplete)
            overlayCanvas->HideTutorialUI();
        else
            overlayCanvas->ClearCanvas();
    }
    if (popupUI) popupUI->SetActive(false);
    // The base call comes last because it can start the next stage at once, and that stage may use
    // the same overlay and popup that were just cleared.
    TutorialStage::Complete();
}

// A stage switched off midway takes its listeners with it, so the buttons no longer call into it.
void TutorialStageGUI::OnDisable() {
    RemoveButtonListeners();
}

void TutorialStageGUI::RemoveButtonListeners() {
    for (auto& a : added_)
        if (a.button) a.button->onClick.RemoveListener(a.id);
    added_.clear();
}

}  // namespace game
