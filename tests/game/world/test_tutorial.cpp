// Tutorials: the screen-by-screen controller and the back key, stage chains, the mission hook
// and the help hints.
#include "engine/ui/Selectable.h"
#include "game/world/HelpIndicator.h"
#include "game/world/TutorialCanvas.h"
#include "game/world/TutorialController.h"
#include "game/world/WorldFixture.h"

namespace game::test {
namespace {

// Runs tutorials from both ends: as a controller with a list of screens and as a behaviour with
// stage objects below it. Controller builds the first kind, and CopiedNext finds the button a
// player would press, which is a copy on the overlay and not the one in the stage list. Progress
// is read from the component, from the preference stored under prefsTag and from the shared
// BackButton::IsActive flag.
class TutorialTest : public WorldTest {
protected:
    // An overlay canvas and a controller with `screens` screens, each with its next button.
    TutorialController* Controller(int screens, const std::string& tag = "tutorial") {
        auto* canvasGo = engine::GameObject::Create("Tutorial Canvas");
        auto* overlayGo = engine::GameObject::Create("Overlay", canvasGo->transform());
        overlayGo->SetActive(false);
        auto* overlay = overlayGo->AddComponent<GUIGroup>();
        overlay->fade = false;
        auto* canvas = canvasGo->AddComponent<TutorialCanvas>();
        canvas->overlay.Reset(overlay);
        auto* go = engine::GameObject::Create("Tutorial");
        // Off until the tag and the stages are filled in, so activation sees a finished
        // controller.
        go->SetActive(false);
        auto* t = go->AddComponent<TutorialController>();
        t->prefsTag = tag;
        for (int i = 0; i < screens; ++i) {
            auto* screen = engine::GameObject::Create("Screen " + std::to_string(i + 1),
                                                      canvasGo->transform());
            screen->SetActive(false);
            auto* next = engine::GameObject::Create("Next", canvasGo->transform());
            next->AddComponent<engine::Button>();
            next->AddComponent<TutorialButton>();  // a marked button is still one button
            next->SetActive(false);  // the original is a template: only its copy shows
            // The button comes first, then the screen. Both hang under the canvas, so switching
            // the controller's object off does not by itself hide them.
            t->stages.push_back(
                {engine::Ref<engine::GameObject>(next), engine::Ref<engine::GameObject>(screen)});
        }
        go->SetActive(true);
        return t;
    }
    // The live copied next button on the overlay.
    static engine::Button* CopiedNext(TutorialController* t) {
        engine::Transform* overlay = t->canvas->overlay->transform();
        for (engine::Transform* child : overlay->children()) {
            auto* go = child->gameObject();
            // A used copy can remain a child of the overlay until the frame ends, so destroyed
            // ones are passed over. Asking for activeInHierarchy also rules out copies on an
            // overlay that is itself off.
            if (go->activeInHierarchy() && !go->IsDestroyed())
                if (auto* b = go->GetComponent<engine::Button>()) return b;
        }
        return nullptr;
    }
};

TEST_F(TutorialTest, ThreeScreensNeedThreePressesAndTheBackKeyIsOffUntilDone) {
    TutorialController* t = Controller(3);
    t->StartTutorial();
    ASSERT_TRUE(t->IsActive);
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        // Checked again after each of the first two presses, so the key may not come back between
        // screens.
        EXPECT_FALSE(BackButton::IsActive);
        EXPECT_FALSE(t->IsViewed());
        EXPECT_TRUE(t->stages[static_cast<size_t>(press)].stageUI->activeSelf());
        engine::Button* next = CopiedNext(t);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->onClick.runtimeCount(), 1u) << "moves on once per press";
        next->onClick.Invoke();
        // The same copy is pressed again before the frame ends, while the pointer is still valid.
        // If it counted twice, the first round would end on screen 3 and the stages[1] check of
        // the next round would fail.
        next->onClick.Invoke();  // a double press moves on once
        Frames(1);               // copies of the last screen go at the end of the frame
        EXPECT_FALSE(t->stages[static_cast<size_t>(press)].stageUI->activeSelf());
    }
    EXPECT_TRUE(BackButton::IsActive);
    EXPECT_TRUE(t->IsViewed());
    EXPECT_FALSE(t->IsActive);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tutorial"), 1);
    EXPECT_EQ(CopiedNext(t), nullptr);
    EXPECT_FALSE(t->NeedToStart());
}

TEST_F(TutorialTest, LeavingMidwayGivesTheBackKeyBackAndStoresNothing) {
    TutorialController* t = Controller(3);
    t->StartTutorial();
    CopiedNext(t)->onClick.Invoke();
    EXPECT_FALSE(BackButton::IsActive);
    // Switching the object off is the only sign the controller gets. The flag is shared by the
    // whole game, so if it were not restored here the back key would stay dead after the tutorial
    // is gone.
    t->gameObject()->SetActive(false);  // the scene changes
    EXPECT_TRUE(BackButton::IsActive);
    EXPECT_FALSE(t->IsViewed());
    EXPECT_FALSE(t->IsActive);
    EXPECT_TRUE(t->NeedToStart());
}

TEST_F(TutorialTest, WhenATutorialStartsByItself) {
    struct Case {
        const char* what;
        // `hyerarhycal` ties the start to the `previous` tutorial, `depended` to the tag in
        // dependedTutorialId; the two viewed flags decide which tags are stored beforehand.
        bool hyerarhycal, depended, previousViewed, dependedViewed, starts;
    } cases[] = {{"plain", false, false, false, false, true},
                 {"chained, no previous", true, false, false, false, false},
                 {"chained, previous not viewed", true, false, false, false, false},
                 {"chained, previous viewed", true, false, true, false, true},
                 {"waits for another, not viewed", false, true, false, false, false},
                 {"waits for another, viewed", false, true, false, true, true}};
    for (const auto& c : cases) {
        // A row that starts stores "second" = 1, which the next row would otherwise read as its
        // own result.
        engine::PlayerPrefs::DeleteAll();
        auto* go = engine::GameObject::Create(c.what);
        go->SetActive(false);
        auto* t = go->AddComponent<TutorialBehaviour>();
        t->prefsTag = "second";
        t->runOnStart = true;
        t->hyerarhycal = c.hyerarhycal;
        t->depended = c.depended;
        t->dependedTutorialId = "other";
        // The two unviewed chained rows have identical flags and differ only by this label, so
        // renaming it in the table would change what the row tests.
        if (c.hyerarhycal && std::string(c.what) != "chained, no previous") {
            auto* prev = engine::GameObject::Create("Previous")->AddComponent<TutorialBehaviour>();
            prev->prefsTag = "first";
            t->previous.Reset(prev);
        }
        // Viewed means a 1 stored under the tutorial's tag. No tutorial tagged "other" exists
        // here; the stored value alone is enough. Both are written before activation, ahead of the
        // frame in which runOnStart takes effect.
        if (c.previousViewed) engine::PlayerPrefs::SetInt("first", 1);
        if (c.dependedViewed) engine::PlayerPrefs::SetInt("other", 1);
        go->SetActive(true);
        Frames(1);
        // Without stages a started tutorial completes at once.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("second"), c.starts ? 1 : 0) << c.what;
        engine::World::Reset();
    }
}

TEST_F(TutorialTest, AStagedTutorialAdvancesOnlyOnTheCurrentStage) {
    auto* go = engine::GameObject::Create("Tutorial");
    go->SetActive(false);
    std::vector<TutorialStage*> stages;
    for (int i = 0; i < 2; ++i)
        stages.push_back(engine::GameObject::Create("Stage " + std::to_string(i), go->transform())
                             ->AddComponent<TutorialStage>());
    // The stages are not assigned anywhere: the behaviour finds them among its children, which is
    // why they are created before the object is switched on.
    auto* t = go->AddComponent<TutorialBehaviour>();
    go->SetActive(true);
    ASSERT_EQ(t->StagesCount(), 2);
    t->StartTutorial();
    EXPECT_EQ(t->Current(), stages[0]);
    EXPECT_TRUE(stages[0]->IsActive);
    // Must be ignored without using the stage up, as the same call has to finish the tutorial once
    // this stage is current.
    stages[1]->Complete();  // not the current one
    EXPECT_EQ(t->Current(), stages[0]);
    stages[0]->Complete();
    EXPECT_EQ(t->Current(), stages[1]);
    stages[1]->Complete();
    EXPECT_TRUE(t->IsViewed());
    EXPECT_FALSE(t->IsActive);
}

TEST_F(TutorialTest, GuiStagesSharingAPopupDoNotPileUpListeners) {
    auto* canvasGo = engine::GameObject::Create("Canvas");
    auto* overlayGo = engine::GameObject::Create("Overlay", canvasGo->transform());
    overlayGo->AddComponent<GUIGroup>()->fade = false;
    canvasGo->AddComponent<TutorialCanvas>()->overlay.Reset(overlayGo->GetComponent<GUIGroup>());
    auto* popup = engine::GameObject::Create("Popup");
    auto* okGo = engine::GameObject::Create("OK", popup->transform());
    auto* ok = okGo->AddComponent<engine::Button>();
    okGo->AddComponent<TutorialButton>();
    popup->SetActive(false);

    auto* go = engine::GameObject::Create("Tutorial");
    go->SetActive(false);
    std::vector<TutorialStageGUI*> stages;
    for (int i = 0; i < 3; ++i) {
        auto* s = engine::GameObject::Create("Stage " + std::to_string(i), go->transform())
                      ->AddComponent<TutorialStageGUI>();
        // All three stages use one popup and so one OK button, which each stage in turn listens
        // to.
        s->popupUI.Reset(popup);
        s->completeButtonInPopup = true;
        stages.push_back(s);
    }
    auto* t = go->AddComponent<TutorialBehaviour>();
    go->SetActive(true);
    t->StartTutorial();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t->currentStageIndex, i);
        // The stage before has just ended with this same popup. Were it hidden after the next
        // stage had shown it, it would be off here.
        EXPECT_TRUE(popup->activeSelf());
        // A stage that left its listener behind would make this 2 in the second round and 3 in the
        // third.
        EXPECT_EQ(ok->onClick.runtimeCount(), 1u);
        ok->onClick.Invoke();
    }
    EXPECT_TRUE(t->IsViewed());
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(ok->onClick.runtimeCount(), 0u);
}

TEST_F(TutorialTest, TheMissionHookShowsTheTutorialOnceThenStartsTheMission) {
    // The hook looks a tutorial up by mission id plus "_tutorial", so "taxi" finds this tag.
    TutorialController* t = Controller(2, "taxi_tutorial");
    t->gameObject()->SetActive(false);  // scenes keep it off until a mission asks
    int started = 0;
    // True means the tutorial has taken over and calls back after its last screen, even though its
    // object was off. False means the callback is not run and the caller has to start the mission,
    // so the count stays 1 through the three calls at the end.
    EXPECT_TRUE(TutorialBehaviour::RunMissionTutorial("taxi", [&] { ++started; }));
    EXPECT_TRUE(t->IsActive);
    EXPECT_EQ(started, 0);
    CopiedNext(t)->onClick.Invoke();
    Frames(1);
    CopiedNext(t)->onClick.Invoke();
    // No frame follows: the callback runs inside the last press.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("taxi_tutorial"), 1);
    // Viewed, or a mission without a tutorial: the caller starts at once.
    EXPECT_FALSE(TutorialBehaviour::RunMissionTutorial("taxi", [&] { ++started; }));
    EXPECT_FALSE(TutorialBehaviour::RunMissionTutorial("bus", [&] { ++started; }));
    EXPECT_FALSE(TutorialBehaviour::RunMissionTutorial("", [&] { ++started; }));
    EXPECT_EQ(started, 1);
}

TEST_F(TutorialTest, ADismissedHintStaysHiddenAfterARestart) {
    // Builds the same hint for both games. The id is set before activation because that is when a
    // viewed hint hides itself: the second one is checked without a frame being run.
    auto makeHint = [] {
        auto* go = engine::GameObject::Create("Hint");
        go->SetActive(false);
        go->AddComponent<GUIGroup>()->fade = false;
        auto* hint = go->AddComponent<HelpIndicator>();
        hint->id = "map_hint";
        go->SetActive(true);
        return hint;
    };
    HelpIndicator* hint = makeHint();
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_FALSE(hint->IsViewed());
    hint->MarkViewed();
    // The preference and the hidden object are both checked after two frames, so the hint need not
    // vanish inside the call.
    Frames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("map_hint_viewed"), 1);
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    hint->MarkViewed();  // already viewed: nothing
    Restart();
    HelpIndicator* again = makeHint();
    EXPECT_FALSE(again->gameObject()->activeSelf());
    EXPECT_TRUE(again->IsViewed());
}

}  // namespace
}  // namespace game::test
