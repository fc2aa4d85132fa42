/*
 * Checks how anchors, pivot, size and scale resolve to screen rectangles, and how canvas scale,
 * group alpha, draw order and image fill follow from component fields. Each test gets a fresh 1920
 * x 1080 canvas at scale 1 from the fixture, so the expected numbers can be worked out by hand in
 * pixels from the bottom-left. Fields are changed and results read back without running a frame,
 * so the getters must reflect the current values at once.
 */
#include "UiTestScene.h"

namespace engine::test {
namespace {

using LayoutTest = UiTest;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheScreenRect) {
    // Centred, fixed size.
    GameObject* box = GameObject::Create("Box", canvasObject->transform());
    auto* rt = box->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    // Anchors and pivot are left alone, so this also pins their centred defaults: 960 - 100 = 860
    // and 540 - 50 = 490.
    ExpectRect(rt->GetWorldRect(), 860, 490, 200, 100);

    // Stretched to the parent with a 10-unit margin, then a child pinned top-right.
    GameObject* panel = GameObject::Create("Panel", canvasObject->transform());
    auto* prt = panel->AddComponent<RectTransform>();
    prt->anchorMin = {0, 0};
    prt->anchorMax = {1, 1};
    // With stretched anchors sizeDelta is added to the parent's size: 1920 - 20 = 1900 wide, and
    // the centred pivot leaves 10 on each side.
    prt->sizeDelta = {-20, -20};
    ExpectRect(prt->ScreenRect(), 10, 10, 1900, 1060);

    GameObject* corner = GameObject::Create("Corner", panel->transform());
    auto* crt = corner->AddComponent<RectTransform>();
    crt->anchorMin = crt->anchorMax = {1, 1};
    crt->pivot = {1, 1};
    crt->anchoredPosition = {-5, -5};
    crt->sizeDelta = {50, 40};
    // The panel's top-right is (1910, 1070); the offset puts the pivot at (1905, 1065), and
    // subtracting the full size gives (1855, 1025).
    ExpectRect(crt->GetWorldRect(), 1855, 1025, 50, 40);

    // Local scale scales about the pivot (the top-right corner stays put).
    corner->transform()->SetLocalScale({2, 2, 1});
    ExpectRect(crt->GetWorldRect(), 1805, 985, 100, 80);

    // An object without a RectTransform fills its parent.
    GameObject* plain = GameObject::Create("Plain", panel->transform());
    ExpectRect(ScreenRectOf(plain), 10, 10, 1900, 1060);
}

TEST_F(LayoutTest, CanvasScalesFromTheReferenceResolution) {
    auto* rt = Panel("Box", canvasObject->transform(), {100, 100}, {200, 100})
                   ->GetComponent<RectTransform>();
    UI::SetScreenSize({3840, 2160});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    // The centre scales along with the size: (100, 100) becomes (200, 200), less half of 400 x
    // 200.
    ExpectRect(rt->GetWorldRect(), 0, 100, 400, 200);

    // A wider screen: width and height blended half and half (log scale).
    UI::SetScreenSize({3840, 1080});
    // Width is 2 times the reference and height 1 times, so the logs average to 0.5 and the scale
    // is 2^0.5; a plain average would give 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-5);
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);

    // A broken reference size falls back to scale 1 instead of infinity.
    canvas->referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    UI::SetScreenSize({-1, 0});  // ignored
    EXPECT_EQ(UI::ScreenSize().x, 3840);
}

TEST_F(LayoutTest, GroupAlphaMultipliesDownTheHierarchy) {
    GameObject* outer = Panel("Outer", canvasObject->transform(), {500, 500}, {400, 400});
    GameObject* inner = Panel("Inner", outer->transform(), {200, 200}, {100, 100});
    auto* image = inner->AddComponent<Image>();
    image->color = {1, 1, 1, 0.8f};
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    // 0.8 from the image times 0.5 from each group.
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.2f);

    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.4f);
    innerGroup->SetEnabled(false);  // a disabled group does nothing
    // The same number by another route: the inner group's alpha and its ignoreParentGroups both
    // drop out, so the outer 0.5 applies again.
    EXPECT_FLOAT_EQ(image->EffectiveColor().a, 0.4f);
}

TEST_F(LayoutTest, DrawListFollowsSortOrderThenHierarchy) {
    auto* a = Panel("A", canvasObject->transform(), {0, 0}, {1, 1})->AddComponent<Image>();
    auto* b = Panel("B", canvasObject->transform(), {0, 0}, {1, 1})->AddComponent<Text>();
    GameObject* back = GameObject::Create("Back");
    back->AddComponent<Canvas>()->sortingOrder = -1;
    auto* c = Panel("C", back->transform(), {0, 0}, {1, 1})->AddComponent<Image>();
    auto* hidden = Panel("D", back->transform(), {0, 0}, {1, 1})->AddComponent<Image>();
    hidden->SetEnabled(false);
    // C comes first although its canvas was created last, because -1 sorts below the main canvas;
    // D is left out as disabled.
    EXPECT_EQ(UI::DrawList(), (std::vector<Graphic*>{c, a, b}));
}

TEST_F(LayoutTest, ImageFillIsKeptInRange) {
    auto* image = canvasObject->AddComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->fill(), 1);
    // Writing the field bypasses SetFillAmount, so fill() has to limit the value when it is read,
    // NaN included.
    image->fillAmount = -2;  // as scene data may set it
    EXPECT_EQ(image->fill(), 0);
    image->fillAmount = std::nanf("");
    EXPECT_EQ(image->fill(), 0);
}

}  // namespace
}  // namespace engine::test
