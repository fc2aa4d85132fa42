/*
 * Checks how buttons react to UI::Press, which takes a name or path, and to mouse and touch input
 * injected between frames. Each test builds a small hierarchy with the fixture's helpers, acts on
 * it and compares click counters or the list of pressable controls. Together they cover what
 * counts as a click, what blocks a button, which of several overlapping buttons gets the pointer,
 * and which listeners can be removed.
 */
#include <functional>

#include "UiTestScene.h"

namespace engine::test {
namespace {

using ButtonTest = UiTest;

// The counter runs on through the whole test, so each expected number is the one before it plus
// the clicks of the latest step.
TEST_F(ButtonTest, FiresOncePerPressAndPerPointerClick) {
    int clicks = 0;
    MakeButton("Play", canvasObject->transform(), {500, 300}, {200, 100}, &clicks);
    Frame();

    EXPECT_TRUE(UI::Press("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(UI::Press("Play")) << "a unique name works as well as a path";
    EXPECT_EQ(clicks, 2);

    // The button is 200 by 100 around (500, 300), so it spans x 400 to 600 and y 250 to 350, and
    // this point lies inside.
    Click({450, 280});
    EXPECT_EQ(clicks, 3);
    Frame();
    EXPECT_EQ(clicks, 3) << "one click, not one per frame";

    // Released outside the button: no click.
    Input::InjectMousePosition({500, 300});
    Input::InjectMouseButton(0, true);
    // Lets the button take the press before the pointer moves away; (900, 900) is far outside its
    // area.
    Frame();
    Input::InjectMousePosition({900, 900});
    Input::InjectMouseButton(0, false);
    Frame();
    EXPECT_EQ(clicks, 3);

    // A touch tapped between two frames clicks once.
    Input::InjectTouchDown(0, {520, 320});
    Input::InjectTouchUp(0);
    Frame();
    // A second frame would bring out a tap that is counted again after the frame that handled it.
    Frame();
    EXPECT_EQ(clicks, 4);

    Click({100, 100});  // nothing there
    EXPECT_EQ(clicks, 4);
}

// Each case leaves the button in place but blocks it one way; neither Press nor a pointer click
// may fire it.
TEST_F(ButtonTest, BlockedButtonsDoNotFire) {
    struct Case {
        const char* name;
        // Must appear in the reason that Press gives for its refusal.
        const char* reasonWord;
        // Gets all three objects; each case touches the one it needs.
        std::function<void(Button*, GameObject* panel, Canvas*)> block;
    };
    const Case cases[] = {
        {"not interactable", "interactable",
         [](Button* b, GameObject*, Canvas*) { b->interactable = false; }},
        {"inactive", "inactive",
         [](Button* b, GameObject*, Canvas*) { b->gameObject()->SetActive(false); }},
        {"inactive parent", "inactive",
         [](Button*, GameObject* p, Canvas*) { p->SetActive(false); }},
        {"button disabled", "disabled",
         [](Button* b, GameObject*, Canvas*) { b->SetEnabled(false); }},
        {"group not interactable", "interactable",
         [](Button*, GameObject* p, Canvas*) {
             // The group sits on the parent panel, so its effect has to reach the button through
             // the hierarchy.
             p->AddComponent<CanvasGroup>()->interactable = false;
         }},
        {"group alpha 0", "hidden",
         [](Button*, GameObject* p, Canvas*) { p->AddComponent<CanvasGroup>()->alpha = 0; }},
        {"canvas disabled", "hidden",
         [](Button*, GameObject*, Canvas* c) { c->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        // gtest runs SetUp once per test, not once per case, so it is called by hand after the
        // reset to get a new canvas without the last case's block.
        SetUp();
        int clicks = 0;
        // At 1920 by 1080 around (960, 540) the panel starts at (0, 0), so positions inside it
        // equal canvas positions and the click at (960, 540) is aimed at the button's centre.
        GameObject* panel = Panel("Menu", canvasObject->transform(), {960, 540}, {1920, 1080});
        Button* button = MakeButton("Play", panel->transform(), {960, 540}, {200, 100}, &clicks);
        // One frame passes while the button is still free, so the block has to work on a button
        // that is already in use.
        Frame();
        c.block(button, panel, canvas);

        PressResult r = UI::Press("Canvas/Menu/Play");
        EXPECT_FALSE(r);
        EXPECT_NE(r.reason.find(c.reasonWord), std::string::npos) << r.reason;
        Click({960, 540});
        EXPECT_EQ(clicks, 0);
        // The list must agree with Press: what cannot be pressed is not offered.
        EXPECT_TRUE(UI::ListPressable().empty());
    }
}

// A lookup can fail in three ways, each with its own reason: no such object, an object without a
// button, and a name shared by two buttons. In the last case the full path settles which one is
// meant.
TEST_F(ButtonTest, PressExplainsMissingAndAmbiguousControls) {
    Panel("Label", canvasObject->transform(), {100, 100}, {10, 10});
    GameObject* a = Panel("A", canvasObject->transform(), {100, 100}, {10, 10});
    GameObject* b = Panel("B", canvasObject->transform(), {100, 100}, {10, 10});
    MakeButton("Ok", a->transform(), {5, 5});
    MakeButton("Ok", b->transform(), {5, 5});

    PressResult r = UI::Press("Nothing");
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("no object"), std::string::npos) << r.reason;
    r = UI::Press("Label");
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("no button"), std::string::npos) << r.reason;
    r = UI::Press("Ok");
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find("path"), std::string::npos) << r.reason;
    EXPECT_TRUE(UI::Press("Canvas/B/Ok"));
}

// Quit is not interactable and Close lies under a group with alpha 0, so two of the four buttons
// are left in the list.
TEST_F(ButtonTest, ListPressableNamesShownControlsInDrawOrder) {
    MakeButton("Play", canvasObject->transform(), {100, 100});
    MakeButton("Quit", canvasObject->transform(), {400, 100})->interactable = false;
    GameObject* hidden = Panel("Popup", canvasObject->transform(), {900, 500}, {400, 400});
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    MakeButton("Close", hidden->transform(), {200, 200});
    GameObject* top = GameObject::Create("Overlay");
    top->AddComponent<Canvas>()->sortingOrder = -1;  // drawn first despite coming later
    MakeButton("Back", top->transform(), {50, 50});
    Frame();

    EXPECT_EQ(UI::ListPressable(), (std::vector<std::string>{"Overlay/Back", "Canvas/Play"}));
}

// Canvases are found among the enabled ones: equal orders still go in hierarchy order, and a
// canvas switched off, made inactive or destroyed leaves at once.
TEST_F(ButtonTest, CanvasesOfOneOrderGoInHierarchyOrderHoweverTheyWereEnabled) {
    GameObject* first = GameObject::Create("First");
    // Inactive while its canvas is added, so that canvas is enabled only by the later
    // SetActive(true), after Second's.
    first->SetActive(false);
    first->AddComponent<Canvas>();
    MakeButton("A", first->transform(), {50, 50});
    GameObject* second = GameObject::Create("Second");
    Canvas* secondCanvas = second->AddComponent<Canvas>();
    MakeButton("B", second->transform(), {50, 50});
    first->SetActive(true);  // enabled last, yet ahead of Second in the hierarchy
    Frame();
    EXPECT_EQ(UI::ListPressable(), (std::vector<std::string>{"First/A", "Second/B"}));

    secondCanvas->SetEnabled(false);
    // No frame runs between these changes and their checks, so the list has to follow each change
    // at once.
    EXPECT_EQ(UI::ListPressable(), (std::vector<std::string>{"First/A"}));
    secondCanvas->SetEnabled(true);
    first->SetActive(false);
    EXPECT_EQ(UI::ListPressable(), (std::vector<std::string>{"Second/B"}));
    DestroyImmediate(second);
    EXPECT_TRUE(UI::ListPressable().empty());
}

TEST_F(ButtonTest, PointerGoesToTheTopmostRaycastTarget) {
    int under = 0, over = 0;
    MakeButton("Under", canvasObject->transform(), {500, 500}, {200, 200}, &under);
    // Both buttons cover the same square, so only their order decides; the one made later is on
    // top.
    Button* top = MakeButton("Over", canvasObject->transform(), {500, 500}, {200, 200}, &over);
    Frame();

    Click({500, 500});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // Without its image as a raycast target, Over lets the pointer through to Under. Turning off
    // the group's blocksRaycasts further down has the same effect.
    top->GetComponent<Image>()->raycastTarget = false;
    Click({500, 500});
    EXPECT_EQ(under, 1);
    top->GetComponent<Image>()->raycastTarget = true;

    auto* group = top->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Click({500, 500});
    EXPECT_EQ(under, 2);

    // A group that only stops interaction still catches the pointer: nothing below is pressed.
    group->blocksRaycasts = true;
    group->interactable = false;
    Click({500, 500});
    // Both counters keep their earlier values: Over catches the click but may not act on it, so it
    // is lost.
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);

    // A canvas sorted above wins whatever the hierarchy order.
    group->interactable = true;
    GameObject* low = GameObject::Create("Low");
    low->AddComponent<Canvas>()->sortingOrder = -5;
    int lowClicks = 0;
    MakeButton("Hidden", low->transform(), {500, 500}, {200, 200}, &lowClicks);
    // Puts the fixture's canvas at -10, below Low at -5, so the button on Low now takes the click.
    canvas->sortingOrder = -10;
    Click({500, 500});
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(ButtonTest, RuntimeListenersGoButBoundOnesStay) {
    Button* b = MakeButton("Play", canvasObject->transform(), {100, 100});
    int bound = 0, runtime = 0;
    b->onClick.AddPersistentListener(b, [&] { ++bound; });
    b->onClick.AddListener([&] { ++runtime; });
    // Removes what AddListener added and keeps what AddPersistentListener bound, so the press
    // raises only the first counter.
    b->onClick.RemoveAllListeners();
    ASSERT_TRUE(UI::Press("Play"));
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(runtime, 0);
}

}  // namespace
}  // namespace engine::test
