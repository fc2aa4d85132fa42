// A mission's first start with a screen-by-screen tutorial in its first-time panel: the mission
// shows the panel, the tutorial's screens run (the back key off) and the panel's own button then
// starts the mission. The tutorial keeps a flag of its own: the mission stores
// "{id}_tutorial" the moment it shows the panel.
#include "game/core/MobileBehaviour.h"
#include "game/missions/MissionFixture.h"
#include "game/world/TutorialCanvas.h"
#include "game/world/TutorialController.h"

namespace game::testing {
namespace {

class MissionTutorialTest : public MissionFixture {};

TEST_F(MissionTutorialTest, TheScreensRunWhenTheMissionFirstShowsItsPanel) {
    BackButton::IsActive = true;
    auto* canvasGo = engine::GameObject::Create("Tutorial Canvas");
    auto* overlayGo = engine::GameObject::Create("Overlay", canvasGo->transform());
    overlayGo->SetActive(false);
    overlayGo->AddComponent<GUIGroup>()->fade = false;
    auto* canvas = canvasGo->AddComponent<TutorialCanvas>();
    canvas->overlay.Reset(overlayGo->GetComponent<GUIGroup>());

    auto* panel = engine::GameObject::Create("Job Tutorial");
    panel->SetActive(false);
    auto* go = engine::GameObject::Create("Go", panel->transform())->AddComponent<engine::Button>();
    auto* screensGo = engine::GameObject::Create("Screens", panel->transform());
    auto* tutorial = screensGo->AddComponent<TutorialController>();
    tutorial->prefsTag = "job_tutorial_screens";
    tutorial->runOnStart = true;
    tutorial->canvas.Reset(canvas);
    auto* next = engine::GameObject::Create("Next", canvasGo->transform());
    next->AddComponent<engine::Button>();
    next->SetActive(false);
    for (int i = 0; i < 2; ++i) {
        auto* screen = engine::GameObject::Create("Screen", screensGo->transform());
        screen->SetActive(false);
        tutorial->stages.push_back(
            {engine::Ref<engine::GameObject>(next), engine::Ref<engine::GameObject>(screen)});
    }
    auto* m =
        AddMission<PlainMission>("job", [&](PlainMission& x) { x.firstTimeTutorial = panel; });

    m->StartMission();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(m->Started);
    Run(0.1);  // the tutorial starts on its first frame
    ASSERT_TRUE(tutorial->IsActive);
    EXPECT_FALSE(BackButton::IsActive);
    for (int press = 0; press < 2; ++press) {
        engine::Button* copy = nullptr;
        for (engine::Transform* c : overlayGo->transform()->children())
            if (c->gameObject()->activeSelf())
                copy = c->gameObject()->GetComponent<engine::Button>();
        ASSERT_NE(copy, nullptr) << press;
        copy->onClick.Invoke();
        Run(0.1);
    }
    EXPECT_FALSE(tutorial->IsActive);
    EXPECT_TRUE(tutorial->IsViewed());
    EXPECT_TRUE(BackButton::IsActive);
    EXPECT_FALSE(m->Started) << "the player starts it with the panel's own button";
    go->onClick.Invoke();
    EXPECT_TRUE(m->Started);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("job_tutorial"), 1);
}

}  // namespace
}  // namespace game::testing
