// Panel fades, timed popups, the message popup and floating messages, in game time.
#include <utility>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ui/FloatingMessage.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/PanelsFixture.h"
#include "game/ui/TimedPopup.h"
#include "game/ui/UIPopup.h"

namespace game::test {
namespace {

// Drives UI panels step by step through their public calls and compares group alpha, scale and
// active flags with what the fade timing predicts. The GUIGroupTest cases share one panel, built
// in SetUp and left inactive, so a case decides itself how the panel first appears. The PanelsTest
// cases build their own objects instead. Timed popups are created inactive, given their times and
// only then activated, because activation starts the run. A frame is 0.02 s, so frame counts
// translate directly into fade progress.
class GUIGroupTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        panelObject = Make("Panel");
        panel = panelObject->AddComponent<GUIGroup>();
        // Starting inactive lets a case set fields such as autoShow, useScale or fade before the
        // panel first appears.
        panelObject->SetActive(false);
    }
    float Alpha() { return panel->Group()->alpha; }
    engine::GameObject* panelObject = nullptr;
    GUIGroup* panel = nullptr;
};

TEST_F(GUIGroupTest, ShowFadesInOverFadeDurationAndHideDeactivatesAfterFadeOut) {
    panel->Show();
    EXPECT_TRUE(panel->IsShown());
    Frames(1);  // the routine's first frame: alpha starts at 0
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Frames(1);
    EXPECT_NEAR(Alpha(), 0.2f, 1e-4);  // 0.02 s of 0.1 s faded in per step
    // Five more steps of 0.2 would carry alpha to 1.2, so the exact comparison also checks that
    // the fade stops at 1.
    Frames(5);
    EXPECT_FLOAT_EQ(Alpha(), 1);

    panel->Hide();
    EXPECT_TRUE(panel->IsShown());  // still fading out
    // Four frames cover at most 0.08 s of the 0.1 s fade, so the object must still be active. The
    // six that follow bring the total to 0.2 s, well past the end.
    Frames(4);
    EXPECT_LT(Alpha(), 1);
    EXPECT_TRUE(panelObject->activeSelf());
    Frames(6);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(GUIGroupTest, ScaleFollowsTheFadeWhenAsked) {
    panel->useScale = true;
    panel->minScale = 0.5f;
    panel->Show();
    // The first frame holds progress at 0 and three steps of 0.02 s follow, so progress is 0.6 and
    // the expected scale is 0.5 + 0.5 * 0.6 = 0.8.
    Frames(4);  // t = 0.06 of 0.1
    EXPECT_NEAR(panelObject->transform()->localScale().x, 0.5f + 0.5f * 0.6f, 1e-4);
    Frames(6);
    EXPECT_FLOAT_EQ(panelObject->transform()->localScale().x, 1);
}

TEST_F(GUIGroupTest, NoOpsAndImmediateCases) {
    panel->Hide();  // an inactive panel stays as it is
    EXPECT_FALSE(panelObject->activeSelf());

    // No frame is stepped in this block: with fade off, alpha and the shown state must be right as
    // soon as SetVisible returns.
    panel->fade = false;
    panel->SetVisible(true);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    panel->SetVisible(true);  // already shown: nothing
    panel->SetVisible(false);
    EXPECT_FALSE(panel->IsShown());

    // Inside an inactive parent the panel hides at once, without a fade.
    panel->fade = true;
    engine::GameObject* parent = Make("Parent");
    panelObject->transform()->SetParent(parent->transform());
    panelObject->SetActive(true);
    // The panel's own flag stays on while its parent is off, so the check on activeSelf below can
    // only pass if Hide itself clears the flag.
    parent->SetActive(false);
    panel->Hide();
    EXPECT_FALSE(panelObject->activeSelf());
}

TEST_F(GUIGroupTest, ShowOrSetVisibleDuringHideFadeTurnsBackAndStaysShown) {
    // Both ways of asking for the panel must agree while it fades out.
    const std::vector<std::pair<const char*, void (*)(GUIGroup*)>> reopen = {
        {"Show", [](GUIGroup* p) { p->Show(); }},
        {"SetVisible(true)", [](GUIGroup* p) { p->SetVisible(true); }},
    };
    for (const auto& [name, call] : reopen) {
        SCOPED_TRACE(name);
        panel->Show();
        Frames(10);
        panel->Hide();
        // Three frames are at most 0.06 s of the 0.1 s fade. The two ASSERTs stop the case if the
        // fade is not partway, since turning back would then prove nothing.
        Frames(3);
        float partway = Alpha();
        ASSERT_GT(partway, 0);
        ASSERT_LT(partway, 1);
        call(panel);
        EXPECT_FALSE(panel->IsHiding());
        Frames(1);
        EXPECT_NEAR(Alpha(), partway, 1e-4);  // turns around from where it was, no jump
        Frames(20);
        EXPECT_TRUE(panelObject->activeSelf());
        EXPECT_FLOAT_EQ(Alpha(), 1);
        // With fade off this Hide takes effect at once, so the next entry starts from an inactive
        // panel again. Fade is then restored for that pass.
        panel->fade = false;
        panel->Hide();
        panel->fade = true;
    }
}

TEST_F(GUIGroupTest, SetVisibleFalseDuringHideFadeLetsItFinish) {
    panel->Show();
    Frames(10);
    panel->Hide();
    Frames(3);
    float partway = Alpha();
    panel->SetVisible(false);  // already on its way out: no restart from alpha 1
    Frames(1);
    // Alpha may stay level for a frame but must not rise, which a fade restarted from 1 would make
    // it do.
    EXPECT_LE(Alpha(), partway);
    Frames(10);
    EXPECT_FALSE(panelObject->activeSelf());
}

TEST_F(GUIGroupTest, DelayedShowAndHideRunInGameTimeEvenWhileInactive) {
    // The object is inactive during this wait, so the delay cannot depend on the panel being
    // active. The checks fall at 0.4 s and 0.6 s, on either side of the 0.5 s delay.
    panel->Show(0.5f);
    Seconds(0.4f);
    EXPECT_FALSE(panel->IsShown());
    Seconds(0.2f);
    EXPECT_TRUE(panel->IsShown());
    // The 0.3 s delay and the 0.1 s fade end at 0.4 s. The first check, at 0.2 s, is before the
    // delay is up and the second, at 0.6 s, is after both.
    panel->Hide(0.3f);
    Seconds(0.2f);
    EXPECT_TRUE(panel->IsShown());
    Seconds(0.4f);
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(GUIGroupTest, AutoShowFadesInWhenEnabled) {
    panel->autoShow = true;
    panelObject->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Frames(10);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(PanelsTest, TimedPopupFadesInHoldsFadesOutAndDeactivates) {
    engine::GameObject* go = Make("Popup");
    go->SetActive(false);
    auto* popup = go->AddComponent<TimedPopup>();
    // Fading in lasts until 0.2 s, holding until 1.2 s and fading out until 1.4 s. The checks fall
    // at 0, 0.12, 0.24, 1.04, 1.36 and 1.6 s.
    popup->durationSeconds = 1;
    popup->fadeInTime = 0.2f;
    popup->fadeOutTime = 0.2f;
    go->SetActive(true);
    auto alpha = [&] { return go->GetComponent<engine::CanvasGroup>()->alpha; };
    EXPECT_FLOAT_EQ(alpha(), 0);
    Frames(6);
    EXPECT_GT(alpha(), 0.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(alpha(), 1);
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(alpha(), 1);  // holding
    Seconds(0.32f);               // 1.36 s: fading out
    EXPECT_LT(alpha(), 1);
    EXPECT_GT(alpha(), 0);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.24f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(alpha(), 0);
}

TEST_F(PanelsTest, InfiniteTimedPopupRestartsAndStaysActive) {
    engine::GameObject* go = Make("Loop");
    go->SetActive(false);
    auto* popup = go->AddComponent<InfiniteTimedPopup>();
    popup->durationSeconds = 0.1f;
    // One cycle takes 0.1 + 0.1 + 0.1 = 0.3 s, so 2 s hold about six. Asking for three leaves room
    // for frames spent at each restart.
    popup->fadeInTime = popup->fadeOutTime = 0.1f;
    int restarts = 0;
    popup->onPopupRestart.AddListener([&] { ++restarts; });
    go->SetActive(true);
    Seconds(2);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_GE(restarts, 3);
}

TEST_F(PanelsTest, UIPopupShowsTextsForTheGivenTimeAndDoesNothingWithoutInstance) {
    UIPopup::ShowPopup("t", "m", false, 1, 0.2f);  // no popup yet: nothing happens

    engine::GameObject* root = Make("UIPopup");
    // The root stays inactive until its three references are set, so the popup wakes fully wired,
    // hides its box and becomes the instance.
    root->SetActive(false);
    engine::GameObject* box = Make("Box", root);
    auto* title = Make("Title", box)->AddComponent<engine::Text>();
    auto* message = Make("Message", box)->AddComponent<engine::Text>();
    box->AddComponent<TimedPopup>();
    auto* popup = root->AddComponent<UIPopup>();
    popup->popupTransform = box->transform();
    popup->title = title;
    popup->message = message;
    root->SetActive(true);
    EXPECT_FALSE(box->activeSelf());
    ASSERT_EQ(UIPopup::Instance(), popup);

    UIPopup::ShowPopup("mission_title", "mission_text", true, 1, 0.2f);
    EXPECT_TRUE(box->activeSelf());
    // No text manager in this scene: the keys themselves show.
    EXPECT_EQ(title->text, "mission_title");
    EXPECT_EQ(message->text, "mission_text");
    // One second of holding with 0.2 s fades on both sides ends at 1.4 s, so the box is still up
    // at 1.3 s and gone by 1.7 s.
    Seconds(1.3f);
    EXPECT_TRUE(box->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(box->activeSelf());

    root->SetActive(false);
    EXPECT_EQ(UIPopup::Instance(), nullptr);
}

TEST_F(PanelsTest, FloatingMessageDriftsFadesAndDestroysItself) {
    engine::GameObject* go = Make("Money");
    go->AddComponent<engine::RectTransform>()->anchoredPosition = {30, 40};
    go->AddComponent<engine::Text>()->text = "+100";
    auto* msg = go->AddComponent<FloatingMessage>();
    msg->direction = FloatingMessage::Direction::UP;
    // The message destroys its own object, which leaves go dangling. The Ref turns false instead,
    // so the last check does not touch the raw pointer.
    engine::Ref<engine::GameObject> ref(go);
    Seconds(1);
    auto* rect = go->GetComponent<engine::RectTransform>();
    // The starting position (30, 40) is not added to the drift: x becomes 0 and y counts from 0.
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0);
    EXPECT_NEAR(rect->anchoredPosition.y, 25, 2);  // (1/2)^2 of 100
    // Alpha falls with the same squared progress: 1 - 0.5 * 0.5 = 0.75 halfway through the two
    // seconds.
    EXPECT_NEAR(go->GetComponent<engine::CanvasGroup>()->alpha, 0.75f, 0.02f);
    Seconds(1.1f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game::test
