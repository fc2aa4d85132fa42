// Fitting the reference canvas to any window, clipping by masks (drawing rectangles and
// pointers), scroll views and code-made sprites.
#include "UiTestScene.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"

namespace engine::test {
namespace {

using ClipScrollTest = UiTest;

TEST_F(ClipScrollTest, ExpandFitsTheWholeReferenceCanvasInEveryWindow) {
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    // A panel in each corner of the 1920 x 1080 reference layout, pinned to its corner.
    std::vector<RectTransform*> corners;
    for (Vector2 anchor : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}}) {
        GameObject* go = GameObject::Create("Corner", canvasObject->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->sizeDelta = {400, 200};
        corners.push_back(rt);
    }
    GameObject* wide = Panel("Wide", canvasObject->transform(), {0, 0}, {1800, 900});
    auto* wideRt = wide->GetComponent<RectTransform>();
    wideRt->anchorMin = wideRt->anchorMax = {0.5f, 0.5f};

    struct Case {
        Vector2 screen;
        float scale;
    };
    for (const Case& c :
         {Case{{1280, 720}, 2.0f / 3}, Case{{1920, 1080}, 1}, Case{{1024, 768}, 1024.0f / 1920},
          Case{{2560, 1080}, 1}, Case{{800, 1280}, 800.0f / 1920}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UI::SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
        for (RectTransform* rt : corners) {
            Rect r = rt->GetWorldRect();
            EXPECT_GE(r.x, -0.01f);
            EXPECT_GE(r.y, -0.01f);
            EXPECT_LE(r.xMax(), c.screen.x + 0.01f);
            EXPECT_LE(r.yMax(), c.screen.y + 0.01f);
        }
        Rect w = wideRt->GetWorldRect();
        EXPECT_GE(w.x, 0);
        EXPECT_LE(w.xMax(), c.screen.x + 0.01f);
        EXPECT_GE(w.y, 0);
        EXPECT_LE(w.yMax(), c.screen.y + 0.01f);
    }
    // The old blend cuts the wide panel off on a 4:3 window; Shrink covers the window instead.
    UI::SetScreenSize({1024, 768});
    canvas->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    EXPECT_GT(wideRt->GetWorldRect().width, 1024);
    canvas->screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 768.0f / 1080);
}

TEST_F(ClipScrollTest, MasksClipWhatIsDrawnAndWhatPointersHit) {
    GameObject* frame = Panel("Frame", canvasObject->transform(), {500, 500}, {200, 200});
    frame->AddComponent<RectMask2D>();
    // A zoomed picture eight times the frame, and a button beside the frame drawn under it.
    int outside = 0;
    Button* beside =
        MakeButton("Beside", canvasObject->transform(), {700, 500}, {100, 100}, &outside);
    beside->transform()->SetSiblingIndex(0);
    GameObject* picture = Panel("Picture", frame->transform(), {100, 100}, {1600, 1600});
    picture->AddComponent<Image>();

    EXPECT_FALSE(ClipRectOf(beside->gameObject()).has_value());
    Rect clip = *ClipRectOf(picture);
    EXPECT_FLOAT_EQ(clip.x, 400);
    EXPECT_FLOAT_EQ(clip.width, 200);
    Rect visible = VisibleRectOf(picture);
    EXPECT_FLOAT_EQ(visible.x, 400);
    EXPECT_FLOAT_EQ(visible.yMax(), 600);

    // Inside the frame the picture is hit; beside it, the button under the picture's overflow.
    ASSERT_FALSE(UI::RaycastAll({500, 500}).empty());
    EXPECT_EQ(UI::RaycastAll({500, 500}).front()->gameObject(), picture);
    EXPECT_EQ(UI::SelectableAt({700, 500}), beside);

    // A control clipped away entirely cannot be pressed; moved into view it can.
    int inside = 0;
    Button* hidden = MakeButton("Hidden", frame->transform(), {900, 900}, {50, 50}, &inside);
    PressResult r = UI::Press("Hidden");
    EXPECT_FALSE(r.pressed);
    EXPECT_NE(r.reason.find("clipped"), std::string::npos) << r.reason;
    hidden->GetComponent<RectTransform>()->anchoredPosition = {100, 100};
    EXPECT_TRUE(UI::Press("Hidden").pressed);
    EXPECT_EQ(inside, 1);

    // Nested masks clip to their overlap; a disabled mask clips nothing.
    GameObject* inner = Panel("Inner", frame->transform(), {200, 200}, {200, 200});
    inner->AddComponent<RectMask2D>();
    Rect both = *ClipRectOf(inner);
    EXPECT_FLOAT_EQ(both.x, 500);
    EXPECT_FLOAT_EQ(both.width, 100);
    frame->GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_FALSE(ClipRectOf(picture).has_value());
}

TEST_F(ClipScrollTest, ScrollViewMovesItsContentBetweenTheEnds) {
    GameObject* view = Panel("View", canvasObject->transform(), {500, 500}, {400, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Panel("Content", view->transform(), {0, 0}, {1000, 300});
    auto* crt = content->GetComponent<RectTransform>();
    crt->pivot = {0, 0};
    scroll->content = crt;

    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-5);  // left edges together
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(crt->GetWorldRect().xMax(), 700, 1e-3);  // right edges together
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(crt->GetWorldRect().x, 300 - 300, 1e-3);
    // Past the ends the position is kept, so a swinging view can tell it arrived.
    scroll->SetHorizontalNormalizedPosition(1.02f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.02f, 1e-4);

    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(crt->GetWorldRect().yMax(), 550, 1e-3);
    scroll->vertical = false;  // a locked axis stays
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5);

    // Under a scaled canvas the same positions line up in screen pixels.
    UI::SetScreenSize({960, 540});
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(crt->GetWorldRect().xMax(),
                view->GetComponent<RectTransform>()->GetWorldRect().xMax(), 1e-3);

    // Content that fits does not scroll; a bad value from data is ignored.
    crt->sizeDelta = {300, 50};
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    float x = crt->anchoredPosition.x;
    scroll->SetHorizontalNormalizedPosition(0.7f);
    scroll->SetHorizontalNormalizedPosition(std::nanf(""));
    EXPECT_FLOAT_EQ(crt->anchoredPosition.x, x);
}

TEST(SpritesTest, StoresReplacesAndRefusesPictures) {
    Sprites::Clear();
    Sprite s(4, 2, Color(1, 0, 0, 1));
    s.SetPixel(3, 1, Color(0, 0, 1, 1));
    s.SetPixel(9, 9, Color::white());  // outside: ignored
    ASSERT_TRUE(Sprites::Set("map", s));
    const Sprite* stored = Sprites::Find("map");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetPixel(3, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(stored->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(stored->GetPixel(-1, 0), Color::clear());
    std::uint64_t first = stored->version;
    ASSERT_TRUE(Sprites::Set("map", Sprite(2, 2)));
    EXPECT_GT(Sprites::Find("map")->version, first);  // the front end uploads it again
    EXPECT_FALSE(Sprites::Set("broken", Sprite(0, 5)));
    EXPECT_EQ(Sprites::Find("broken"), nullptr);
    Sprites::Remove("map");
    EXPECT_EQ(Sprites::Find("map"), nullptr);
}

}  // namespace
}  // namespace engine::test
