// The interaction canvas: placing buttons over their thumbs, canvas-wide fades and highlights.
#include "InteractionFixture.h"
#include "engine/runtime/Log.h"
#include "game/core/GlobalEvents.h"

namespace game::test {
namespace {

// Starts each test with one door button already on screen: the door is at z = 5 and the player at
// z = 4, well within the scan radius of 2.
class CanvasTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        door = Door("Door", {0, 0, 5});
        thumb = door->GetComponentInChildren<ButtonThumb>();
        WalkTo({0, 0, 4});
        // A fatal failure in SetUp makes gtest skip the test body, so the helpers below can use
        // the button without checking it.
        ASSERT_TRUE(thumb->button);
    }
    float ButtonAlpha() const { return thumb->button->image->color.a; }
    engine::Vector2 ButtonCenter() const {
        return engine::ScreenRectOf(thumb->thumbObject.Get()).center();
    }

    InteractiveTransform* door = nullptr;
    ButtonThumb* thumb = nullptr;
};

// Moves the door, not the thumb: the thumb is its child and sits at its origin, so both share the
// same world position.
TEST_F(CanvasTest, ButtonsFollowTheirThumbOnScreenAndGoOffScreenBehindTheCamera) {
    auto* camera = engine::FindFirstObjectOfType<engine::Camera>();
    struct Case {
        const char* what;
        Vector3 thumbAt;
    } cases[] = {
        {"straight ahead", {0, 0, 5}}, {"up and right", {1, 0.5f, 5}}, {"left", {-2, 0, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        door->transform()->SetPosition(c.thumbAt);
        Frames(1);
        const Vector3 expected = camera->WorldToScreenPoint(c.thumbAt);
        EXPECT_NEAR(ButtonCenter().x, expected.x, 0.01f);
        EXPECT_NEAR(ButtonCenter().y, expected.y, 0.01f);
    }
    // The last case again, worked out without the camera's own projection: half the screen height
    // over tan 30 is about 935 pixels, and a quarter of that (2 / 8) left of 960 gives about 726.
    EXPECT_NEAR(ButtonCenter().x, 960 - 2.0f / 8 * 540 / std::tan(30 * engine::Mathf::Deg2Rad),
                0.1f);

    // Behind the camera: the button stays, at twice the screen height.
    door->transform()->SetPosition({0, 0, -3});
    // The player goes along, so a scan that falls in this frame still finds the thumb within reach
    // and does not hide it.
    player->transform()->SetPosition({0, 0, -3});
    Frames(1);
    ASSERT_TRUE(canvas->IsThumbShown(thumb));
    EXPECT_NEAR(ButtonCenter().y, 2160, 0.01f);

    // A disabled camera is replaced by another active one.
    GameObject* second = GameObject::Create("Second Camera");
    // From z = -10 the thumb at z = -3 lies 7 units ahead, so once the canvas switches cameras the
    // button comes back onto the screen.
    second->transform()->SetPosition({0, 0, -10});
    second->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(canvas->activeCamera.Get(), second->GetComponent<engine::Camera>());
    EXPECT_LT(ButtonCenter().y, 1080);
}

TEST_F(CanvasTest, TheGlobalVisibilityEventFadesEveryButton) {
    EXPECT_FLOAT_EQ(canvas->interactiveUIAlpha, InteractiveCanvas::MIN_ALPHA);
    GlobalEvents::SetInteractiveUIVisible(true);
    // Part way through the fade: the bounds would catch both a jump to the end value and a fade
    // that never started.
    Seconds(0.25f);
    EXPECT_GT(canvas->interactiveUIAlpha, 0.3f);
    EXPECT_LT(canvas->interactiveUIAlpha, 0.5f);
    Seconds(0.4f);
    EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MAX_ALPHA, 0.04f);
    // The button's colour is its template alpha, 0.5, times the canvas alpha, so the fade scales
    // the button's own transparency instead of replacing it.
    EXPECT_NEAR(ButtonAlpha(), 0.5f * canvas->interactiveUIAlpha, 1e-6f);

    // A thumb that ignores the canvas alpha keeps its own.
    auto* own = Build<InteractiveButtonThumb>("Own Alpha", nullptr, [](InteractiveButtonThumb& t) {
        // Placed where the player already stands, so the next scan shows it without a walk.
        t.transform()->SetPosition({0, 0, 4});
        t.ignoreCanvasAlpha = true;
    });
    Seconds(0.4f);
    ASSERT_TRUE(own->button);
    GlobalEvents::SetInteractiveUIVisible(false);
    Seconds(0.6f);
    EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MIN_ALPHA, 0.04f);
    // Exactly the template's 0.5, although the canvas has just faded up and down around it.
    EXPECT_FLOAT_EQ(own->button->image->color.a, 0.5f);

    // A disabled canvas no longer listens.
    canvas->SetEnabled(false);
    GlobalEvents::SetInteractiveUIVisible(true);
    // Checks the subscription itself, since an unchanged alpha alone would not show that the
    // canvas had let go of the event.
    EXPECT_EQ(GlobalEvents::onInteractiveUIVisible.Count(), 0u);
}

// Measured from the first call: full alpha at 1 s, the repeat just after it, still full at about 7
// s, then back at the minimum with the flag cleared by about 8.5 s.
TEST_F(CanvasTest, HighlightHoldsFullAlphaThenFadesOutAndIgnoresRepeats) {
    canvas->HighlightInteractiveElements();
    EXPECT_TRUE(canvas->highlighted);
    Seconds(1.0f);
    EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MAX_ALPHA, 0.04f);
    canvas->HighlightInteractiveElements();  // ignored: no restart from the bottom
    Frames(2);
    EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MAX_ALPHA, 0.04f);
    Seconds(6.0f);
    EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MAX_ALPHA, 0.04f) << "held for 7 s";
    Seconds(1.5f);
    EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MIN_ALPHA, 0.04f);
    EXPECT_FALSE(canvas->highlighted);
}

// An interrupted highlight used to stay marked as running, so highlighting was dead for the
// rest of the scene.
TEST_F(CanvasTest, InterruptedHighlightDoesNotBlockLaterHighlights) {
    struct Case {
        const char* what;
        std::function<void(InteractiveCanvas&)> interrupt;
    } cases[] = {
        {"visibility event",
         [](InteractiveCanvas&) { GlobalEvents::SetInteractiveUIVisible(false); }},
        {"canvas disabled",
         [](InteractiveCanvas& c) {
             // Off and on again without a frame in between, so nothing but the disable itself can
             // end the highlight.
             c.SetEnabled(false);
             c.SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->HighlightInteractiveElements();
        // Two seconds in, the highlight is at full alpha and far from its own end, so the
        // interruption is what stops it.
        Seconds(2.0f);
        c.interrupt(*canvas);
        Seconds(1.0f);
        EXPECT_FALSE(canvas->highlighted);
        // The two interruptions leave different alphas: the event starts a fade down to the
        // minimum, while the disabled canvas stays at the full alpha it had reached.
        EXPECT_NEAR(canvas->interactiveUIAlpha,
                    c.what[0] == 'v' ? InteractiveCanvas::MIN_ALPHA : InteractiveCanvas::MAX_ALPHA,
                    0.04f);
        canvas->HighlightInteractiveElements();
        EXPECT_TRUE(canvas->highlighted);
        Seconds(1.0f);
        EXPECT_NEAR(canvas->interactiveUIAlpha, InteractiveCanvas::MAX_ALPHA, 0.04f);
        // Ten seconds after the second highlight began it has run its whole course, so the next
        // case starts with none running.
        Seconds(9.0f);
        EXPECT_FALSE(canvas->highlighted);
    }
}

TEST_F(CanvasTest, NoTemplateOrNoCanvasMeansNoButton) {
    engine::LogCapture log;
    // Cleared after SetUp has shown the door's button, so only the thumb built next goes without a
    // template.
    canvas->defaultThumbTemplate = {};
    auto* other = Build<InteractiveButtonThumb>("Plain", nullptr, [](InteractiveButtonThumb& t) {
        t.transform()->SetPosition({0, 0, 4});
    });
    Seconds(0.4f);
    EXPECT_FALSE(canvas->IsThumbShown(other));
    EXPECT_TRUE(log.Contains("no button template for thumb 'Plain'", engine::LogLevel::Warning));

    canvas->gameObject()->SetActive(false);
    // Hide comes first so that a thumbObject found below could only have been made by the Show
    // that follows.
    thumb->Hide();
    thumb->Show();
    EXPECT_FALSE(thumb->thumbObject) << "no active canvas: Show does nothing";
}

}  // namespace
}  // namespace game::test
