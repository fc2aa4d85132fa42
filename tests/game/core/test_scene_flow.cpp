// The hand-off map, delayed actions, timed components and the back key.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/World.h"
#include "engine/ui/Selectable.h"
#include "game/core/DelayUtility.h"
#include "game/core/MobileBehaviour.h"
#include "game/core/SceneTransaction.h"
#include "game/core/TimedComponents.h"
#include "game/core/Utilities.h"

using namespace engine;
using namespace game;

namespace {

// Runs scene-flow helpers in a bare world, with time moved on by hand in fixed frames. Each test
// builds its objects, lets Seconds or a single Tick pass, and looks at counters or flags that the
// callbacks set. The hand-off map, the time scale and the back button's switch are shared by all
// tests, so the fixture clears the first, and the tests that change the others restore them.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        SceneTransaction::Instance().Clear();
    }
    void TearDown() override { World::Reset(); }
    // Adding 0.5 rounds to the nearest frame: 1.1 s gives 55 frames even if the float quotient
    // lands just under 55.
    static void Seconds(float s) {
        int frames = static_cast<int>(s / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) World::Get().Tick(0.02f);
    }
};

class Owner : public Component {};

}  // namespace

TEST_F(SceneFlowTest, HandOffTypedGetsAndPops) {
    auto& t = SceneTransaction::Instance();
    t.Clear().Put(SceneTransaction::ONLINE_TAG, true);
    EXPECT_EQ(t.Get<int>("online", 0), 0) << "a value of another type reads as the default";
    EXPECT_TRUE(t.Get("online", false));
    // The key held a bool until now, so Put replaces the type along with the value.
    t.Put("online", 7);
    EXPECT_EQ(t.GetInt("online", 0), 7) << "Put replaces";
    EXPECT_EQ(t.Pop<std::string>("missing", "d"), "d");
    EXPECT_EQ(t.Count(), 1u) << "a Pop of a missing key leaves the map unchanged";
    EXPECT_EQ(t.Pop<int>("online", 0), 7);
    EXPECT_FALSE(t.HasKey("online"));
    Storage::Instance().sceneIndex = 5;
    Storage::Instance().loadScene = true;
    Storage::Instance().clear();
    EXPECT_EQ(Storage::Instance().sceneIndex, 0);
    EXPECT_FALSE(Storage::Instance().loadScene);
}

TEST_F(SceneFlowTest, DelayedActionOnADestroyedOwnerNeverRuns) {
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    bool ran = false;
    EXPECT_NE(DelayUtility::Do(
                  owner, [&] { ran = true; }, 300),
              0u);
    // The action is still pending here, with 10 of its 300 seconds gone; the 400 that follow would
    // reach it if the owner still existed.
    Seconds(10);
    Destroy(owner->gameObject());
    Seconds(400);
    EXPECT_FALSE(ran);

    Owner* other = GameObject::Create("other")->AddComponent<Owner>();
    bool ranOther = false;
    DelayUtility::Do(
        other, [&] { ranOther = true; }, 1);
    Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_FALSE(ranOther) << "game time stands still while paused";
    Time::SetTimeScale(1);
    // The 0.1 s over the delay leaves five spare frames, so rounding in the summed frame times
    // can't decide the result.
    Seconds(1.1f);
    EXPECT_TRUE(ranOther);
}

TEST_F(SceneFlowTest, TimedEventsRestartOnEachEnableAndCancelOnDisable) {
    GameObject* go = GameObject::Create("timed");
    // While the object is inactive, duration and listeners can be set before the first enable
    // fires onStart.
    go->SetActive(false);
    auto* timed = go->AddComponent<TimedEvents>();
    timed->duration = 1;
    int starts = 0, finishes = 0;
    timed->onStart.AddListener([&] { ++starts; });
    timed->onFinish.AddListener([&] { ++finishes; });
    go->SetActive(true);
    EXPECT_EQ(starts, 1);
    Seconds(0.5f);
    go->SetActive(false);
    // Half of the one-second duration had run, so a timer left pending would fire well within
    // these two seconds.
    Seconds(2);
    EXPECT_EQ(finishes, 0) << "disabling cancels the pending finish";
    go->SetActive(true);
    Seconds(1.1f);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(finishes, 1);

    GameObject* shortLived = GameObject::Create("disabler");
    shortLived->SetActive(false);
    shortLived->AddComponent<TimedObjectDisabler>()->time = 0.5f;
    shortLived->SetActive(true);
    Seconds(0.4f);
    EXPECT_TRUE(shortLived->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(shortLived->activeSelf());
}

TEST_F(SceneFlowTest, BackKeyPressesTheMostRecentBackButtonOnce) {
    auto makeBack = [](const char* name, int& clicks) {
        GameObject* go = GameObject::Create(name);
        auto* button = go->AddComponent<Button>();
        // The counter is captured through the reference parameter, so it still names the caller's
        // variable after this lambda returns.
        button->onClick.AddListener([&clicks] { ++clicks; });
        go->AddComponent<BackButton>();
        return go;
    };
    int first = 0, second = 0;
    makeBack("first", first);
    GameObject* secondGo = makeBack("second", second);
    World::Get().Tick(0.02f);
    Input::InjectKeyPress("Escape");
    World::Get().Tick(0.02f);
    EXPECT_EQ(second, 1) << "one release, one press, with two back buttons enabled";
    EXPECT_EQ(first, 0);
    // With the second button disabled, the first becomes the most recent one still enabled.
    secondGo->SetActive(false);
    Input::InjectKeyPress("Escape");
    World::Get().Tick(0.02f);
    EXPECT_EQ(first, 1);
    BackButton::IsActive = false;
    Input::InjectKeyPress("Escape");
    World::Get().Tick(0.02f);
    EXPECT_EQ(first, 1);
    // The switch is static, so leaving it off would silence the back key in later tests.
    BackButton::IsActive = true;
}

TEST(Utilities, MaskTestTakesTheLayerModulo32) {
    struct Case {
        int mask, layer;
        bool expected;
    };
    // Layer 33 modulo 32 is 1, the bit set in 0b10. Layer -32 comes down to bit 0, and layer 31
    // tests the sign bit of the mask.
    const Case cases[] = {{0b10, 1, true},  {0b10, 33, true},
                          {0b10, 0, false}, {static_cast<int>(0x80000000u), 31, true},
                          {1, -32, true},   {1, 32, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Utilities::IsMaskContainsLayer(c.mask, c.layer), c.expected) << c.layer;
}
