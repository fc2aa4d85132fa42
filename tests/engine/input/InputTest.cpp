/*
 * Drives the static Input state by injecting key, mouse, axis and touch events and ticking the
 * world. What is injected becomes visible to the queries after the next Tick, which turns
 * everything gathered since the last one into held states, edges, deltas and phases for that
 * frame. The tests therefore keep one order: inject, Frame, expect. Input is shared by the whole
 * process, so the fixture resets the world before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    // World::Reset also forgets held keys and injected axes, which ResetForgetsHeldInput checks;
    // without it a key held in one test would leak into the next.
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    static void Frame() { World::Get().Tick(0.02f); }
};

// Walks one key through press, hold, repeat and release: each edge lasts a single tick, while the
// held state spans the ticks between them.
TEST_F(InputTest, KeyEdgesAreReportedForExactlyOneFrame) {
    Input::InjectKeyDown("W");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("W"));
    EXPECT_TRUE(Input::GetKey("w")) << "key names are case-insensitive";
    EXPECT_FALSE(Input::GetKeyUp("W"));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("W"));
    EXPECT_TRUE(Input::GetKey("W"));
    Input::InjectKeyDown("W");  // a repeat while held is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("W"));
    Input::InjectKeyUp("W");
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("W"));
    EXPECT_FALSE(Input::GetKey("W"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("W"));
}

// Both events fall into one sample, so comparing the held state of two ticks would see "up" twice
// and miss the press; the edges have to come from the events themselves.
TEST_F(InputTest, PressAndReleaseBetweenFramesReportsBothEdgesOnce) {
    Input::InjectKeyPress("Escape");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_FALSE(Input::GetKeyUp("Escape"));

    Input::InjectMouseButton(0, true);
    Input::InjectMouseButton(0, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Components read input in Update, after the PreUpdate sample of the same frame.
TEST_F(InputTest, ComponentsSeeInjectedInputInTheNextUpdate) {
    struct Reader : Component {
        int downs = 0;
        void Update() override { downs += Input::GetKeyDown("Space") ? 1 : 0; }
    };
    auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
    // Ticks once without input, so the component is already running when the key arrives.
    Frame();
    Input::InjectKeyPress("Space");
    Frame();
    // Ticks again with nothing new injected: an edge that outlived its frame would raise downs to
    // 2.
    Frame();
    EXPECT_EQ(reader->downs, 1);
}

TEST_F(InputTest, ResetForgetsHeldInput) {
    Input::InjectKeyDown("A");
    Input::InjectAxis("Horizontal", 0.5f);
    Frame();
    ASSERT_TRUE(Input::GetKey("A"));
    World::Reset();
    // Ticks after the reset as well, because input that was still held would show again in the
    // next sample.
    Frame();
    EXPECT_FALSE(Input::GetKey("A"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, AxesFromKeysAndInjectedValues) {
    struct Case {
        std::vector<std::string> keys;
        float horizontal, vertical;
    };
    // Opposite sides cancel, so A with D gives -1 + 1 = 0, and the two axes are independent, so W
    // with A gives vertical 1 and horizontal -1.
    const Case cases[] = {
        {{}, 0, 0},
        {{"D"}, 1, 0},
        {{"LeftArrow"}, -1, 0},
        {{"A", "D"}, 0, 0},
        {{"D", "RightArrow"}, 1, 0},  // two keys for one side do not add up beyond 1
        {{"W", "A"}, -1, 1},
        {{"DownArrow"}, 0, -1},
    };
    for (const Case& c : cases) {
        // Injected keys stay down until released, so without this a case would inherit the keys of
        // the cases before it.
        World::Reset();
        for (auto& k : c.keys) Input::InjectKeyDown(k);
        Frame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << ::testing::PrintToString(c.keys);
    }

    World::Reset();
    Input::InjectAxis("Vertical", 3.0f);  // held values are clamped
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    Input::ClearInjectedAxis("Vertical");
    // The first list holds the positive keys and the second the negative ones, so Space alone
    // reads 1.
    Input::DefineAxis("Handbrake", {{"Space"}, {}});
    Input::InjectKeyDown("Space");
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    EXPECT_EQ(Input::GetAxis("Handbrake"), 1);
    EXPECT_EQ(Input::GetAxis("No such axis"), 0);
}

TEST_F(InputTest, MouseAxesFollowTheMouseDelta) {
    Input::InjectMousePosition({100, 100});
    // This frame fixes the starting point, so the next delta is measured from (100, 100).
    Frame();
    Input::InjectMousePosition({130, 90});
    Frame();
    // The axis is a tenth of the pixel delta: 130 - 100 = 30 gives 3, and 90 - 100 = -10 gives -1,
    // with the sign of y kept.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
    Input::InjectTouchDown(7, {10, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouchMove(7, {25, 5});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 15);
    EXPECT_FLOAT_EQ(Input::dragDelta().x, 15);
    EXPECT_FLOAT_EQ(Input::dragDelta().y, -5);
    // A lifted finger stays listed for one more frame as Ended, so readers can react to the
    // release; the tick after that drops it.
    Input::InjectTouchUp(7);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range reads a default touch";

    // A tap between two frames is still seen, once.
    Input::InjectTouchDown(3, {50, 50});
    Input::InjectTouchUp(3);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).beganThisFrame);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PinchDeltaFromTwoTouches) {
    Input::InjectTouchDown(0, {100, 100});
    Input::InjectTouchDown(1, {200, 100});
    Frame();
    EXPECT_EQ(Input::pinchDelta(), 0) << "no pinch in the frame the fingers land";
    Input::InjectTouchMove(0, {80, 100});
    Input::InjectTouchMove(1, {230, 100});
    Frame();
    EXPECT_FLOAT_EQ(Input::pinchDelta(), 50);  // 100 -> 150 pixels apart
    Frame();
    EXPECT_FLOAT_EQ(Input::pinchDelta(), 0);
    // Finger 0 is still at x = 80, so the gap falls from 150 to 30 pixels, a delta of -120.
    Input::InjectTouchMove(1, {110, 100});
    Frame();
    EXPECT_FLOAT_EQ(Input::pinchDelta(), -120);
    Input::InjectTouchUp(1);
    Input::InjectTouchMove(0, {0, 100});
    // The lifted finger is still listed as Ended in the first of these frames, so the check waits
    // for the second.
    Frame();
    Frame();
    EXPECT_EQ(Input::pinchDelta(), 0) << "one finger does not pinch";
}

TEST_F(InputTest, PointersIncludeTheMouseAndEveryTouch) {
    Input::InjectMousePosition({5, 6});
    Input::InjectMouseButton(0, true);
    Input::InjectTouchDown(4, {7, 8});
    Frame();
    // The mouse comes first and the touches follow, each under its own finger id.
    auto pointers = Input::State().pointers();
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].id, kMousePointerId);
    EXPECT_TRUE(pointers[0].pressedThisFrame && pointers[0].held);
    EXPECT_EQ(pointers[1].id, 4);
    EXPECT_TRUE(pointers[1].pressedThisFrame);
    Input::InjectMouseButton(0, false);
    Frame();
    pointers = Input::State().pointers();
    EXPECT_TRUE(pointers[0].releasedThisFrame && !pointers[0].held);
}

}  // namespace
}  // namespace engine
