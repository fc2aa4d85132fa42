// The on-screen controls, the bus relay, the clock and the money as a scene file places them:
// the mouse walks the player through the joystick, a drag turns him, a held pedal holds the
// dashboard's throttle, the screen's relay shows the interaction buttons.
#include "VehiclesFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/character/CharacterMotor.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/VehicleDashboard.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/GlobalEvents.h"
#include "game/core/PlayerMoney.h"
#include "game/vehicles/FPSInputController.h"

namespace game::test {
namespace {

class SceneControls : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        engine::UI::SetScreenSize({1920, 1080});  // the reference size: positions below are in it
        // Subscribed before the scene is loaded, because the relay raises its event during loading
        // and a later listener would miss it.
        GlobalEvents::onInteractiveUIVisible.Add(this, &SceneControls::OnVisible);
        std::string error;
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so the listener
        // is removed even if the scene does not load.
        ASSERT_TRUE(engine::SceneManager::Get().LoadSceneFile(
            "scenes/controls.json", engine::LoadSceneMode::Single, &error))
            << error;
        motor = engine::FindFirstObjectOfType<engine::CharacterMotor>();
        ASSERT_NE(motor, nullptr);
    }
    void TearDown() override {
        GlobalEvents::onInteractiveUIVisible.Remove(this, &SceneControls::OnVisible);
        VehiclesTest::TearDown();
    }
    // Keeps every value in order, so a test can require exactly one event and not just that the
    // last one was true.
    void OnVisible(bool v) { visible.push_back(v); }

    std::vector<bool> visible;
    engine::CharacterMotor* motor = nullptr;
};

TEST_F(SceneControls, ClockMoneyAndBusRelayArePlaced) {
    // Exact equality works only because the clock does not move between loading and this check.
    // The -1 would show that nothing had been recorded.
    EXPECT_EQ(ExtendedPrefs::GetLong(GameTimer::PrefsTag(), -1), engine::Clock::UtcNowTicks())
        << "the first launch is recorded when the scene loads";
    EXPECT_EQ(visible, std::vector<bool>{true})
        << "the screen's relay raised the interaction buttons";
    auto* money = engine::FindFirstObjectOfType<PlayerMoney>();
    ASSERT_NE(money, nullptr);
    auto* source = money->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source) << "a silent audio source is added for the coin";
    EXPECT_FALSE(source->playOnAwake);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "coin");
    money->AddMoney(5);
    EXPECT_EQ(source->oneShotsPlaying(), 1) << "earning plays the coin";
    money->AddMoney(5, false);
    EXPECT_EQ(source->oneShotsPlaying(), 1) << "a silent change plays nothing more";
}

TEST_F(SceneControls, MouseWalksThroughTheJoystickAndDragsTheView) {
    using engine::Input;
    const engine::Vector3 start = motor->transform()->position();
    // The pad's centre is (220, 220); hold the mouse above it: forward.
    Input::InjectMousePosition({220, 340});
    Input::InjectMouseButton(0, true);
    Seconds(1.0f);
    Input::InjectMouseButton(0, false);
    // The position is measured after the release, and as a plain distance: the check shows that
    // the player walked, not in which direction.
    Seconds(0.2f);
    const float walked = (motor->transform()->position() - start).magnitude();
    EXPECT_GT(walked, 2.0f) << "the mouse held on the stick walks";

    const float yaw = motor->yaw();
    // The pointer is moved with the button up. Pressing first would start the hold on the joystick
    // again, and the movement would not count as a drag of the view.
    Input::InjectMousePosition({960, 700});
    Input::InjectMouseButton(0, true);
    Frames(1);
    // Moves 200 units to the right while the button is held. The frame before it registers the
    // press, so this step is seen as a drag and not as a new starting point. Either turning
    // direction passes.
    Input::InjectMousePosition({1160, 700});
    Frames(1);
    Input::InjectMouseButton(0, false);
    Frames(1);
    EXPECT_GT(std::fabs(motor->yaw() - yaw), 1.0f) << "dragging the look area turns the player";
}

TEST_F(SceneControls, KeysMoveTheStickWhileNoPointerHoldsIt) {
    engine::Input::InjectAxis("move-y", 1);
    // The sprint needs more than one second of forward input, and 1.3 s passes that limit with a
    // margin.
    Seconds(1.3f);
    auto* fps = engine::FindFirstObjectOfType<FPSInputController>();
    EXPECT_FLOAT_EQ(motor->speedBoostMultiplier, FPSInputController::kSprintMultiplier)
        << "held forward for more than a second: the sprint";
    engine::Input::ClearInjectedAxis("move-y");
    // Deactivating the controller's object must reset the multiplier on the motor, which is a
    // separate component and would otherwise keep the sprint speed.
    fps->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(motor->speedBoostMultiplier, 1.0f) << "leaving the walk ends it";
}

TEST_F(SceneControls, HeldPedalHoldsTheDashboardThrottleUntilReleased) {
    auto* dash = engine::FindFirstObjectOfType<engine::VehicleDashboard>();
    ASSERT_NE(dash, nullptr);
    // The pedal is placed from the right edge: 1920 - 200 gives x = 1720 at the reference size.
    const engine::Vector2 pedal{1920 - 200, 200};
    Frames(1);  // the screen is up
    // The same touch id, 3, is used for the release. The throttle must last as long as that touch
    // is held and fall to 0 when it ends.
    engine::Input::InjectTouchDown(3, pedal);
    Frames(2);
    EXPECT_FLOAT_EQ(dash->throttle(), 0.75f);
    engine::Input::InjectTouchUp(3);
    Frames(1);
    EXPECT_FLOAT_EQ(dash->throttle(), 0.0f);
}

}  // namespace
}  // namespace game::test
