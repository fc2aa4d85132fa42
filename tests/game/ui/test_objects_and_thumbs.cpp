// Interactive objects and their thumbs: showing near the player, pressing, the door swing,
// depended thumbs behind a car part, and toggle thumbs mirroring state.
#include "InteractionFixture.h"

namespace game::test {
namespace {

// Returns the first button thumb below the object; the doors built by the fixture have just one.
ButtonThumb* ThumbOf(InteractiveObject* object) {
    return object->GetComponentInChildren<ButtonThumb>();
}

TEST_F(InteractionTest, NearbyThumbShowsItsButtonAndHidesWhenThePlayerLeaves) {
    InteractiveTransform* door = Door("Door", {0, 0, 5});
    ButtonThumb* thumb = ThumbOf(door);
    // The thumb was given the door as its attachedObject, and by waking it has entered itself in
    // the door's list.
    ASSERT_EQ(door->attachedThumbs.size(), 1u);
    // Long enough for a scan with the player still at z = -50, so the thumb stays hidden because
    // of distance and not because no scan has run yet.
    Seconds(0.4f);
    EXPECT_FALSE(canvas->IsThumbShown(thumb));
    EXPECT_FALSE(thumb->thumbObject);

    WalkTo({0, 0, 4});
    ASSERT_TRUE(canvas->IsThumbShown(thumb));
    ASSERT_TRUE(thumb->thumbObject);
    ASSERT_TRUE(thumb->button) << "the template's InteractiveThumbButton is found";
    EXPECT_EQ(thumb->thumbObject->transform()->parent()->gameObject()->name(), "Container");
    EXPECT_FLOAT_EQ(thumb->originButtonAlpha, 0.5f);
    // The colour is the template's alpha, remembered in originButtonAlpha, times the canvas alpha,
    // which starts at its minimum.
    EXPECT_FLOAT_EQ(thumb->button->image->color.a, 0.5f * InteractiveCanvas::MIN_ALPHA)
        << "buttons start nearly transparent";
    EXPECT_EQ(thumb->thumbObject->transform()->localScale(), Vector3(1, 1, 0));

    // A Ref and not a raw pointer: it tests false once the object is destroyed, which is what the
    // check after the walk relies on.
    engine::Ref<engine::GameObject> created = thumb->thumbObject;
    WalkTo({0, 0, -10});
    EXPECT_FALSE(canvas->IsThumbShown(thumb));
    EXPECT_FALSE(thumb->button);
    EXPECT_FALSE(created) << "the button object is destroyed";
    EXPECT_TRUE(canvas->objects().empty());

    // Coming back creates a fresh button; disabling the interactor hides it.
    WalkTo({0, 0, 4});
    ASSERT_TRUE(canvas->IsThumbShown(thumb));
    // Disabling hides the shown thumbs straight away, so no time has to pass before the check.
    interactor->SetEnabled(false);
    EXPECT_FALSE(canvas->IsThumbShown(thumb));
}

TEST_F(InteractionTest, PressingTheDoorButtonSwingsItOpenOverItsTimeAndAgainClosesIt) {
    InteractiveTransform* door = Door("Door", {0, 0, 5}, 1.0f);
    // Receives true when an interaction starts and false when it ends, so one full swing adds two
    // entries. It does not say whether the door is open.
    std::vector<bool> states;
    int interactions = 0;
    door->AddInteractionStateListener(nullptr, [&](bool on) { states.push_back(on); });
    door->onInteract.AddListener([&] { ++interactions; });
    const Quaternion closed = door->transform()->localRotation();
    const Quaternion open = Quaternion::Euler(0, 90, 0);
    WalkTo({0, 0, 4});
    ButtonThumb* thumb = ThumbOf(door);
    ASSERT_TRUE(thumb->button);
    // The path can be kept for the whole test: the player stays within reach, so this same button
    // is used until the end.
    const std::string button = PathOf(thumb->button.Get());

    ASSERT_TRUE(engine::UI::Press(button));
    EXPECT_TRUE(door->IsOpened()) << "the state flips when the interaction starts";
    EXPECT_EQ(states, std::vector<bool>{true});
    EXPECT_EQ(interactions, 1);

    // Half way: about 45 degrees, and the button is locked until the swing ends.
    Seconds(0.5f);
    // Half of 90 degrees. One frame turns the door by 1.8, so a tolerance of 3 leaves room for a
    // frame more or less.
    EXPECT_NEAR(door->transform()->localEulerAngles().y, 45, 3);
    EXPECT_FALSE(engine::UI::Press(button)) << "pressing mid-swing does nothing";
    EXPECT_EQ(interactions, 1);

    // The end pose lands exactly once the accumulated time passes 1 s, then it reports done.
    int frames = 0;
    // The cap of 200 frames keeps a swing that never reports its end from hanging the test.
    while (states.size() < 2 && frames < 200) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(states, (std::vector<bool>{true, false}));
    // With the 0.5 s already spent, the whole swing took less than 1.2 s.
    EXPECT_LT(frames * 0.02f, 0.7f) << "finished soon after its time";
    const Quaternion reached = door->transform()->localRotation();
    // Compared part by part with the target and not through SameRotation: the last step has to set
    // the end pose itself, not stop a fraction of a frame short of it.
    EXPECT_FLOAT_EQ(reached.x, open.x);
    EXPECT_FLOAT_EQ(reached.y, open.y);
    EXPECT_FLOAT_EQ(reached.z, open.z);
    EXPECT_FLOAT_EQ(reached.w, open.w);
    EXPECT_TRUE(door->IsOpened());
    EXPECT_TRUE(thumb->button->button()->IsInteractable());

    ASSERT_TRUE(engine::UI::Press(button));
    EXPECT_FALSE(door->IsOpened());
    Seconds(1.2f);
    // Two swings with a start and an end each.
    EXPECT_EQ(states.size(), 4u);
    EXPECT_TRUE(SameRotation(door->transform()->localRotation(), closed));
}

TEST_F(InteractionTest, DisablingAnObjectStopsItsInteractionWhereItIs) {
    InteractiveTransform* door = Door("Door", {0, 0, 5});
    std::vector<bool> states;
    door->AddInteractionStateListener(nullptr, [&](bool on) { states.push_back(on); });
    // Called directly, with the player far away: an object can be used without any thumb being
    // shown.
    door->Interact();
    Seconds(0.5f);
    door->SetEnabled(false);
    const Quaternion stopped = door->transform()->localRotation();
    Seconds(1.5f);
    // The finishing false never comes, so a listener that waits for it hears nothing after a stop.
    EXPECT_EQ(states, std::vector<bool>{true}) << "no finish for a stopped interaction";
    // The state flipped when the swing began and is not taken back, although the door stands half
    // way.
    EXPECT_TRUE(door->IsOpened());
    EXPECT_TRUE(SameRotation(door->transform()->localRotation(), stopped));

    // The next interaction starts from the far end of the pose pair, not from mid-way.
    door->SetEnabled(true);
    door->Interact();  // closing now
    EXPECT_FALSE(door->IsOpened());
    Frames(2);  // two 0.02 s steps back from fully open
    // Closing starts at 90 and not at the 45 or so where the door had stopped: 0.04 s of a 1 s
    // swing takes off 3.6 degrees, leaving 86.4.
    EXPECT_NEAR(door->transform()->localEulerAngles().y, 90 - 90 * 0.04f, 0.5f);
}

// With no duration and a stopped clock, elapsed time over total time would be 0 / 0, hence the
// check for NaN. The end pose has to be reached without any game time passing.
TEST_F(InteractionTest, ZeroTimeJumpsToTheEndPoseEvenWhilePaused) {
    InteractiveTransform* door = Door("Door", {0, 0, 5}, 0.0f);
    engine::Time::SetTimeScale(0);
    door->Interact();
    Frames(3);
    engine::Time::SetTimeScale(1);
    const Vector3 euler = door->transform()->localEulerAngles();
    EXPECT_FALSE(std::isnan(euler.y));
    EXPECT_NEAR(euler.y, 90, 1e-3);
}

TEST_F(InteractionTest, ThumbsInsideACarPartShowOnlyWhileItIsOpen) {
    auto* trunk = Build<InteractiveCarPart>("Trunk", nullptr, [](InteractiveCarPart& p) {
        p.transform()->SetPosition({0, 0, 3});
        p.moveOnInteract = true;
        // A local position and not an offset: from {0, 0, 3} the lid rises by one unit.
        p.targetLocalPosition = {0, 1, 3};
        p.time = 0.2f;
    });
    auto* trunkThumb = Build<CarPartThumb>("Trunk Thumb", trunk->transform(), [&](CarPartThumb& t) {
        t.attachedObject = trunk;
        // The same part plays two roles: pressing the thumb moves it, and its open state decides
        // whether the thumb is visible.
        t.dependedObject = trunk;
        t.visibleOnOpenDepended = false;  // the "open" button shows while closed
    });
    // Keeps the default visibility, the opposite of the trunk's own thumb: visible only while the
    // part is open.
    auto* cargo = Build<ButtonThumb>("Cargo Thumb", trunk->transform(),
                                     [&](ButtonThumb& t) { t.dependedObject = trunk; });
    EXPECT_FALSE(cargo->IsVisible()) << "attached to a closed part: hidden at once";
    WalkTo({0, 0, 2});
    // Both thumbs are within reach and have their button objects; visibility only switches such an
    // object active or inactive.
    ASSERT_TRUE(cargo->thumbObject && trunkThumb->thumbObject);
    EXPECT_FALSE(cargo->thumbObject->activeSelf());
    EXPECT_TRUE(trunkThumb->thumbObject->activeSelf());

    ASSERT_TRUE(engine::UI::Press(PathOf(trunkThumb->button.Get())));
    EXPECT_FALSE(trunkThumb->thumbObject->activeSelf()) << "hidden while the part moves";
    EXPECT_FALSE(cargo->thumbObject->activeSelf()) << "nothing changes before the move ends";
    // Well past the 0.2 s move, whose end is what updates the thumbs.
    Seconds(0.5f);
    EXPECT_TRUE(trunk->IsOpened());
    EXPECT_TRUE(cargo->IsVisible());
    EXPECT_TRUE(cargo->thumbObject->activeSelf());
    EXPECT_TRUE(trunk->transform()->localPosition() == Vector3(0, 1, 3));

    // Puts the part back at its starting pose and closed at once, with no frames in between.
    trunk->Reset();
    EXPECT_FALSE(trunk->IsOpened());
    EXPECT_TRUE(trunk->transform()->localPosition() == Vector3(0, 0, 3));
}

TEST_F(InteractionTest, ToggleThumbsKeepTheirStateAndMirrorItWithoutNotifying) {
    auto* radio = Build<InteractiveObject>("Radio", nullptr, [](InteractiveObject& o) {
        o.transform()->SetPosition({1, 0, 3});
    });
    int interactions = 0;
    radio->onInteract.AddListener([&] { ++interactions; });
    auto* thumb = Build<InteractiveToggleThumb>("Radio Thumb", radio->transform(),
                                                [&](InteractiveToggleThumb& t) {
                                                    t.attachedObject = radio;
                                                    // Taken over when the thumb wakes, so currentValue
                                                    // is already true before any button exists.
                                                    t.defaultValue = true;
                                                    t.thumbTemplate = {"ThumbToggle"};
                                                    t.buttonSprite = "radio";
                                                });
    std::vector<bool> changes;
    thumb->onValueChanged.AddListener([&](bool v) { changes.push_back(v); });
    EXPECT_TRUE(thumb->currentValue);

    WalkTo({0, 0, 2});
    ASSERT_TRUE(thumb->toggle);
    engine::Toggle* control = thumb->toggle->toggle();
    EXPECT_TRUE(control->isOn) << "shown with the thumb's state";
    EXPECT_TRUE(changes.empty()) << "showing the button fires nothing";
    EXPECT_EQ(interactions, 0);
    EXPECT_EQ(thumb->toggle->image->sprite, "radio");
    // The template's two alphas, one for the button image and one for the check mark, are
    // remembered separately so that the canvas fade can scale each from its own value.
    EXPECT_FLOAT_EQ(thumb->originButtonAlpha, 0.5f);
    EXPECT_FLOAT_EQ(thumb->originMarkAlpha, 0.25f);
    auto* mark = dynamic_cast<engine::Image*>(control->graphic.Get());
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->color.a, 0.25f * InteractiveCanvas::MIN_ALPHA);
    EXPECT_FLOAT_EQ(mark->color.r, engine::Color::yellow().r);

    // A real press flips the toggle from true to false, raises the change once and interacts once
    // with the radio.
    ASSERT_TRUE(engine::UI::Press(PathOf(control)));
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_EQ(interactions, 1);

    // Mirroring from code: no notification, no interaction.
    thumb->SetValueWithoutNotify(true);
    EXPECT_TRUE(control->isOn);
    thumb->SetValueWithoutNotify(false);
    EXPECT_FALSE(control->isOn);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(interactions, 1);

    // Walking away and back re-creates the button with the last state, not the default.
    WalkTo({0, 0, -20});
    EXPECT_FALSE(thumb->toggle);
    // The value lives in the thumb, not in the button, so it outlasts the destroyed toggle.
    EXPECT_FALSE(thumb->currentValue);
    WalkTo({0, 0, 2});
    ASSERT_TRUE(thumb->toggle);
    EXPECT_FALSE(thumb->toggle->toggle()->isOn);
    // Setting up the new toggle with the stored state raises no change either.
    EXPECT_EQ(changes.size(), 1u);
}

// No attachedObject is set, so the press has nothing to interact with and still has to reach the
// thumb's own onClick.
TEST_F(InteractionTest, ThumbWithoutObjectRaisesOnlyItsOwnEvents) {
    auto* thumb = Build<InteractiveButtonThumb>("Lonely", nullptr, [](InteractiveButtonThumb& t) {
        t.transform()->SetPosition({0, 0, 3});
        t.useCustomColor = true;
        t.customColor = {1, 0, 0, 1};
    });
    int clicks = 0;
    thumb->onClick.AddListener([&] { ++clicks; });
    WalkTo({0, 0, 2});
    ASSERT_TRUE(thumb->button);
    // The custom colour replaces the template's: red at full and green at none.
    EXPECT_FLOAT_EQ(thumb->button->image->color.r, 1);
    EXPECT_FLOAT_EQ(thumb->button->image->color.g, 0);
    ASSERT_TRUE(engine::UI::Press(PathOf(thumb->button.Get())));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game::test
