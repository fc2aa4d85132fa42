// HUD widgets: joystick, slider timer, remembered toggle choice, rating bar, text widgets.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/AutoScrollRect.h"
#include "game/ui/PanelsFixture.h"
#include "game/ui/VirtualJoistick.h"
#include "game/ui/WidgetsSlider.h"
#include "game/ui/WidgetsText.h"
#include "game/ui/WidgetsToggle.h"

namespace game::test {
namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

class JoystickTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        engine::GameObject* canvasObject = Make("Canvas");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        engine::GameObject* pad = Make("Pad", canvasObject);
        padRect = pad->AddComponent<engine::RectTransform>();
        // With constant pixel size one unit is one pixel, so the pad's radius is 100 pixels and
        // touch positions compare directly with it.
        padRect->sizeDelta = {200, 200};  // centred on the screen: (960, 540)
        knob = Make("Knob", pad)->AddComponent<engine::RectTransform>();
        stick = canvasObject->AddComponent<VirtualJoistick>();
        stick->joistick = padRect;
        stick->thumb = knob;
        // The component was added to an active object before joistick and thumb were set, so
        // OnEnable is called again by hand now that both are there.
        stick->OnEnable();
        stick->onPositionUpdate.AddListener([this](Vector3 d) { last = d; });
    }
    engine::RectTransform* padRect = nullptr;
    engine::RectTransform* knob = nullptr;
    VirtualJoistick* stick = nullptr;
    // Starts at a value outside the range of -1 to 1 seen from the stick, so a listener that was
    // not called cannot pass for one that was.
    Vector3 last{9, 9, 9};
};

TEST_F(JoystickTest, KnobFollowsTheFingerWithinThePadAndReturnsOnRelease) {
    Input::InjectTouchDown(1, {1000, 540});
    Frames(1);
    EXPECT_TRUE(stick->Pressed);
    // The touch is 40 pixels right of the centre, yet the value is 1 and not 0.4: the listener
    // gets a direction, not the distance.
    EXPECT_NEAR(last.x, 1, 1e-5);
    Input::InjectTouchMove(1, {960, 700});  // beyond the pad: clamped to its radius
    Frames(1);
    EXPECT_TRUE(stick->Pressed);
    // The finger is 160 pixels above the centre, and the knob stops at 100.
    EXPECT_NEAR(knob->anchoredPosition.y, 100, 1e-3);
    EXPECT_NEAR(last.y, 1, 1e-5);
    Input::InjectTouchUp(1);
    Frames(2);
    EXPECT_FALSE(stick->Pressed);
    EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0));
    EXPECT_EQ(last, Vector3(0, 0, 0));
}

TEST_F(JoystickTest, TapOutsideDoesNotPressAndAFarSecondFingerReleases) {
    Input::InjectTouchDown(1, {100, 100});
    Frames(2);
    EXPECT_FALSE(stick->Pressed);
    Input::InjectTouchUp(1);
    Frames(1);

    Input::InjectTouchDown(1, {980, 560});
    Frames(1);
    ASSERT_TRUE(stick->Pressed);
    // Both events arrive before the next frame, so the stick sees one finger replaced by another
    // far from the pad. It must let go and not follow the new one.
    Input::InjectTouchUp(1);
    Input::InjectTouchDown(2, {1800, 900});
    Frames(1);
    EXPECT_FALSE(stick->Pressed);
    EXPECT_EQ(knob->anchoredPosition, Vector2(0, 0));
}

TEST_F(PanelsTest, SliderTimerCountsDownFinishesOnceAndDeactivates) {
    engine::GameObject* go = Make("Timer");
    go->SetActive(false);
    auto* timer = go->AddComponent<SliderTimer>();
    auto* slider = Make("Slider", go)->AddComponent<engine::Slider>();
    auto* text = Make("Text", go)->AddComponent<engine::Text>();
    timer->timerText = text;
    timer->inverseTimer = true;
    int finished = 0;
    timer->onFinished.AddListener([&] { ++finished; });
    // Nothing else in this case activates the object, so StartTimer has to do it for the countdown
    // to run.
    timer->StartTimer(75);
    Frames(1);
    // After one frame 74.98 s are left, which is cut down to 74 whole seconds and shown as 01:14.
    EXPECT_EQ(text->text, "01:14");
    // With inverseTimer set the slider shows the share of time that has passed, not the share that
    // is left.
    EXPECT_NEAR(slider->value, 0.02f / 75, 1e-6);
    // This brings the total to 74.92 s, just short of the end, and the next 0.2 s pass 75.
    Seconds(74.9f);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(go->activeSelf());
    Seconds(1);
    EXPECT_EQ(finished, 1);
}

struct ToggleRow {
    engine::GameObject* root;
    std::vector<engine::Toggle*> toggles;
};

// The row starts inactive by default so that the component under test can be added and configured
// after the toggles exist but before anything wakes.
ToggleRow MakeToggles(int n, bool inactive = true) {
    ToggleRow row{engine::GameObject::Create("Row"), {}};
    if (inactive) row.root->SetActive(false);
    for (int i = 0; i < n; ++i)
        row.toggles.push_back(
            engine::GameObject::Create("T" + std::to_string(i), row.root->transform())
                ->AddComponent<engine::Toggle>());
    return row;
}

TEST_F(PanelsTest, ToggleGroupSelectionRestoresClampedIndexAndRemembersChoice) {
    // The valid indexes are 0 to 2, so the stored 7 has to come back as 2.
    engine::PlayerPrefs::SetInt("pick", 7);  // beyond the three toggles
    ToggleRow row = MakeToggles(3);
    auto* sel = row.root->AddComponent<ToggleGroupSelection>();
    sel->prefsTag = "pick";
    row.root->SetActive(true);
    EXPECT_EQ(sel->SelectedToggle(), 2);
    EXPECT_FALSE(row.toggles[0]->isOn);
    EXPECT_TRUE(row.toggles[2]->isOn);

    row.toggles[2]->SetIsOn(false);
    row.toggles[1]->SetIsOn(true);
    // The new choice must be stored by the time the row is deactivated.
    row.root->SetActive(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("pick"), 1);

    // None on: the remembered choice stays rather than turning into an undefined index.
    row.root->SetActive(true);
    for (auto* t : row.toggles) t->SetIsOn(false);
    row.root->SetActive(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("pick"), 1);
}

TEST_F(PanelsTest, ToggleGroupSelectionWithoutTogglesHasNoIndex) {
    ToggleRow row = MakeToggles(0);
    auto* sel = row.root->AddComponent<ToggleGroupSelection>();
    sel->prefsTag = "empty";
    row.root->SetActive(true);
    EXPECT_EQ(sel->SelectedToggle(), -1);
    // With no toggles there is nothing to select, so neither this 3 nor the index -1 may be
    // written under the key.
    sel->SetSelectedToggle(3);
    row.root->SetActive(false);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("empty"));
}

TEST_F(PanelsTest, RatingBarRaisesStarCountOnceAndLightsStarsUpToIt) {
    ToggleRow row = MakeToggles(5);
    auto* bar = row.root->AddComponent<RatingBar>();
    std::vector<int> raised;
    bar->onRatingChanged.AddListener([&](int stars) { raised.push_back(stars); });
    row.root->SetActive(true);
    // Activation alone raises one change with 0 stars, which is cleared so that the next check
    // sees only the press.
    EXPECT_EQ(raised, std::vector<int>({0}));
    raised.clear();

    // Index 2 stands for 3 stars. The bar also lights toggles 0 and 1 itself, and those changes
    // must not raise further events, hence exactly one entry.
    row.toggles[2]->Press();
    EXPECT_EQ(raised, std::vector<int>({3}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(row.toggles[i]->isOn, i <= 2) << i;

    raised.clear();
    bar->CleanRating();  // switching stars off inside the call must not start another change
    EXPECT_EQ(raised, std::vector<int>({0}));
    for (auto* t : row.toggles) EXPECT_FALSE(t->isOn);
}

TEST_F(PanelsTest, ToggleScalerEasesTowardsSelectedScale) {
    engine::GameObject* go = Make("Toggle");
    auto* toggle = go->AddComponent<engine::Toggle>();
    auto* scaler = go->AddComponent<ToggleScaler>();
    scaler->fadeSpeed = 5;
    toggle->SetIsOn(true);
    // Each frame moves dot by 5 * 0.02 = 0.1, so five frames give 0.5 and a scale of 1 + 0.1 * 0.5
    // = 1.05. Ten more would reach 1.5, but it stops at 1 and the scale at 1.1.
    Frames(5);  // dot = 0.5
    EXPECT_NEAR(go->transform()->localScale().x, 1.05f, 1e-4);
    Frames(10);
    EXPECT_NEAR(go->transform()->localScale().x, 1.1f, 1e-5);
    toggle->SetIsOn(false);
    Frames(20);
    EXPECT_NEAR(go->transform()->localScale().x, 1, 1e-5);
}

TEST_F(PanelsTest, RandomImageWithOneShowsItAndWithTwoAlternates) {
    engine::GameObject* go = Make("Pic");
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    auto* random = go->AddComponent<RandomImage>();
    random->images = {"a"};
    go->SetActive(true);
    EXPECT_EQ(image->sprite, "a");
    random->RefreshImage();
    EXPECT_EQ(image->sprite, "a");
    random->images = {"a", "b"};
    std::string previous = image->sprite;
    // A refresh must not repeat the current picture. With two to choose from that forces strict
    // alternation, so the result is predictable despite the random pick.
    for (int i = 0; i < 6; ++i) {
        random->RefreshImage();
        EXPECT_NE(image->sprite, previous);
        previous = image->sprite;
    }
}

TEST_F(PanelsTest, TextWidgets) {
    engine::GameObject* go = Make("Texts");
    go->SetActive(false);
    auto* text = go->AddComponent<engine::Text>();
    go->AddComponent<TimerText>();
    go->SetActive(true);
    Seconds(58.5f);
    EXPECT_EQ(text->text, "58");
    // The total is now 124.5 s, which is 2 * 60 + 4 and reads 2:04. Below a minute only the
    // seconds are shown, without a colon.
    Seconds(66);
    EXPECT_EQ(text->text, "2:04");

    engine::GameObject* dotsObject = Make("Dots");
    dotsObject->SetActive(false);
    auto* dotsText = dotsObject->AddComponent<engine::Text>();
    dotsObject->AddComponent<DotAnimationText>()->updateTime = 0.1f;
    dotsObject->SetActive(true);
    std::vector<std::string> seen;
    // The text is read before each wait, so the first entry is the state right after activation.
    // The cycle has four states, which makes the fifth reading empty again.
    for (int i = 0; i < 5; ++i) {
        seen.push_back(dotsText->text);
        Seconds(0.1f);
    }
    EXPECT_EQ(seen, std::vector<std::string>({"", ".", "..", "...", ""}));

    // A format from data that does not fit its argument shows as it stands; nothing throws.
    engine::GameObject* loc = Make("Loc");
    loc->SetActive(false);
    auto* locText = loc->AddComponent<engine::Text>();
    auto* localized = loc->AddComponent<LocalizedFormatText>();
    localized->formatId = "no_such_key";
    localized->arg = "42";
    loc->SetActive(true);
    EXPECT_EQ(locText->text, "42");
}

TEST_F(PanelsTest, SliderTextWritesPercentOrValueWithMax) {
    engine::GameObject* go = Make("Slider");
    auto* slider = go->AddComponent<engine::Slider>();
    slider->SetMaxValue(8);
    slider->SetValue(3);
    engine::GameObject* label = Make("Label", go);
    label->SetActive(false);
    auto* text = label->AddComponent<engine::Text>();
    auto* st = label->AddComponent<SliderText>();
    st->integerOnly = true;
    label->SetActive(true);
    Frames(1);
    // 3 of 8 is 37.5 percent, and integerOnly drops the fraction instead of rounding up to 38.
    EXPECT_EQ(text->text, "37");
    st->type = SliderText::SliderTextType::SHOW_WITH_MAX;
    st->format = "{0}/{1}";
    // The type and format change while the label is active, and one frame is enough for the text
    // to follow.
    Frames(1);
    EXPECT_EQ(text->text, "3/8");
    st->format = "{0}/{1";  // broken format from data
    Frames(1);
    EXPECT_EQ(text->text, "{0}/{1");
}

TEST_F(PanelsTest, AutoScrollSwingsTheViewBetweenItsEnds) {
    engine::GameObject* canvasObject = Make("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->scaleMode =
        engine::CanvasScaleMode::ConstantPixelSize;
    engine::GameObject* view = Make("View", canvasObject);
    view->AddComponent<engine::RectTransform>()->sizeDelta = {400, 100};
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    auto* content = Make("Content", view)->AddComponent<engine::RectTransform>();
    // Anchoring and pivoting at the left edge lines up the start of the content with the start of
    // the view, so scrolling begins at 0. The content is 600 units wider than the view, which
    // gives it room to move.
    content->anchorMin = content->anchorMax = content->pivot = {0, 0.5f};
    content->sizeDelta = {1000, 100};
    scroll->content = content;
    auto* autoScroll = view->AddComponent<AutoScrollRect>();
    autoScroll->speed = 0.5f;  // two seconds from end to end

    std::vector<float> seen;
    for (int i = 0; i < 250; ++i) {  // five seconds
        Frames(1);
        seen.push_back(scroll->horizontalNormalizedPosition());
    }
    // Index 49 is the fiftieth frame: 50 * 0.02 s * 0.5 = 0.5.
    EXPECT_NEAR(seen[49], 0.5f, 0.02f);  // after one second, halfway
    // The first ten frames are skipped because the position starts near 0 anyway. The minimum must
    // come from the return trip, which ends at about four seconds.
    float lowest = *std::min_element(seen.begin() + 10, seen.end());
    float highest = *std::max_element(seen.begin(), seen.end());
    EXPECT_GT(highest, 1.0f);   // it reached the far end ...
    EXPECT_LT(highest, 1.03f);  // ... and turned at once
    EXPECT_LT(lowest, 0.0f);    // then went all the way back
    EXPECT_GT(lowest, -0.03f);
    EXPECT_TRUE(autoScroll->forward);  // and is on its way out again at five seconds

    // It keeps moving while the game is paused: the pause menu shows it.
    engine::Time::SetTimeScale(0);
    float before = scroll->horizontalNormalizedPosition();
    Frames(10);
    // Ten frames of 0.02 s at speed 0.5 move it by 0.1 even at time scale 0, so the widget must
    // use unscaled time.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), before + 0.1f, 0.01f);
    engine::Time::SetTimeScale(1);

    // Vertical mode works on the other axis; without a scroll view nothing happens.
    autoScroll->mode = AutoScrollRect::ScrollMode::VERTICAL;
    // The content becomes taller than the 100 unit view, since without spare height there would be
    // nothing to scroll vertically.
    content->sizeDelta = {1000, 300};
    float x = scroll->horizontalNormalizedPosition();
    Frames(10);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), x);
    EXPECT_GT(std::fabs(scroll->verticalNormalizedPosition()), 0);
    engine::GameObject* bare = Make("Bare");
    // This object has no ScrollRect, and the frame that follows only has to run without failing.
    bare->AddComponent<AutoScrollRect>();
    Frames(1);
}

}  // namespace
}  // namespace game::test
