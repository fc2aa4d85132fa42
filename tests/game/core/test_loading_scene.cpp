// Scene switches through the loading scene, pause across switches, load zones.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "game/core/AdditionalSceneZone.h"
#include "game/core/GamePause.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneTransaction.h"

using namespace engine;
using namespace game;

namespace {

// Drives scene switches, pausing and load zones frame by frame on the scenes listed in the test
// build list. A test opens a start scene, asks for a change, then ticks the world until the
// expected build index is active, with a frame limit so that a stuck switch fails instead of
// hanging. Build index 2 is the loading scene. Time scale, volume and the connection hook are
// global, so TearDown puts them back for the next test.
class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        auto& sm = SceneManager::Get();
        sm.SetDataRoot(CD_SOURCE_DIR "/tests/game/core/data");
        std::string error;
        ASSERT_TRUE(sm.LoadBuildList("build.json", &error)) << error;
        sm.batchSize = 32;
        GamePause::isConnected = nullptr;
    }
    void TearDown() override {
        World::Reset();
        Time::SetTimeScale(1);
        AudioListener::SetVolume(1);
        GamePause::isConnected = nullptr;
    }
    // One frame is 0.02 seconds, so 200 frames cover at most 4 seconds.
    static void Frame() { World::Get().Tick(0.02f); }
    // Gives -1 while no scene is active, which equals none of the indices waited for, so the loops
    // keep ticking through such a gap.
    static int BuildIndexOfActive() {
        Scene* s = World::Get().ActiveScene();
        return s ? s->buildIndex() : -1;
    }
};

// Keeps the progress values and state changes in order of arrival, so a test can check the
// sequence as well as the final value.
struct ProgressLog {
    std::vector<float> values;
    std::vector<bool> states;
    void OnProgress(float p) { values.push_back(p); }
    void OnState(bool s) { states.push_back(s); }
};

}  // namespace

TEST_F(LoadingSceneTest, SwitchGoesThroughTheLoadingSceneWithRisingProgress) {
    ASSERT_TRUE(SceneManager::Get().LoadScene(1));
    ProgressLog log;
    KV::SceneLoader::onSceneLoadingProgressChanged().Add(&log, &ProgressLog::OnProgress);
    KV::SceneLoader::onSceneLoadingStateChanged().Add(&log, &ProgressLog::OnState);

    KV::SceneLoader::LoadScene(0, true, true, LoadSceneMode::Single);
    // The target is in Storage as soon as the call returns, before any frame has run; the flag
    // must be down again once the switch is over.
    EXPECT_EQ(Storage::Instance().sceneIndex, 0);
    EXPECT_TRUE(Storage::Instance().loadScene);
    bool sawLoading = false;
    std::string lastText;
    for (int i = 0; i < 200 && BuildIndexOfActive() != 0; ++i) {
        Frame();
        if (BuildIndexOfActive() == 2) {
            sawLoading = true;
            // Overwritten on each frame in the loading scene, so what remains is the last text
            // shown before the target took over.
            if (auto* go = GameObject::Find("Progress")) lastText = go->GetComponent<Text>()->text;
        }
    }
    // Unsubscribed before the checks, because a failing ASSERT returns at once and would leave the
    // events pointing at a dead local.
    KV::SceneLoader::onSceneLoadingProgressChanged().Remove(&log, &ProgressLog::OnProgress);
    KV::SceneLoader::onSceneLoadingStateChanged().Remove(&log, &ProgressLog::OnState);

    EXPECT_TRUE(sawLoading) << "the loading scene opens first";
    EXPECT_EQ(BuildIndexOfActive(), 0);
    EXPECT_FALSE(Storage::Instance().loadScene) << "storage reset once the load started";
    ASSERT_GE(log.values.size(), 3u) << "progress over several frames";
    // Equal neighbours are allowed; only a step backwards fails.
    for (size_t i = 1; i < log.values.size(); ++i) EXPECT_GE(log.values[i], log.values[i - 1]);
    // Exactly one start and one end: the pass through the loading scene must not be reported as a
    // second load.
    EXPECT_EQ(log.states, (std::vector<bool>{true, false}));
    EXPECT_FALSE(lastText.empty());
    EXPECT_EQ(lastText.back(), '%');
}

// No SceneLoader request comes before this load, so there is no target to move on to.
TEST_F(LoadingSceneTest, LoadingSceneOpenedDirectlyStays) {
    ASSERT_TRUE(SceneManager::Get().LoadScene(2));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(BuildIndexOfActive(), 2);
}

TEST_F(LoadingSceneTest, PauseFreezesTimeUnlessOnlineAndASwitchUnfreezes) {
    ASSERT_TRUE(SceneManager::Get().LoadScene(0));
    auto* pause = FindFirstObjectOfType<GamePause>();
    ASSERT_NE(pause, nullptr);
    GameObject* screen = GameObject::Find("Pause")->transform()->Find("Screen")->gameObject();
    bool reported = false;
    // A local listener that writes through a pointer; it has to outlive its subscription, which
    // the last line of the test ends.
    struct Flag {
        bool* out;
        void On(bool v) { *out = v; }
    } flag{&reported};
    GamePause::onGamePaused().Add(&flag, &Flag::On);

    pause->SetPause(true);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_TRUE(reported);

    pause->SetPause(false);
    // With the hook reporting a connection, the screen and the lowered volume behave as offline,
    // but the time scale stays at 1.
    GamePause::isConnected = [] { return true; };
    pause->SetPause(true);
    EXPECT_EQ(Time::timeScale(), 1) << "online without pauseInMultiplayer keeps time running";
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    // Back to offline, so that the focus and switch steps below run without a connection.
    GamePause::isConnected = nullptr;
    pause->SetPause(false);

    World::Get().SendApplicationFocus(false);
    EXPECT_TRUE(GamePause::Paused) << "losing focus pauses";
    World::Get().SendApplicationFocus(true);
    EXPECT_TRUE(GamePause::Paused) << "regaining focus does not unpause";

    // Switch to a scene without a pause menu while paused: it must not stay frozen.
    KV::SceneLoader::LoadScene(1, true, true, LoadSceneMode::Single);
    // The switch starts while the game is still paused by the lost focus, so it has to get through
    // its frames in that state.
    for (int i = 0; i < 100 && BuildIndexOfActive() != 1; ++i) Frame();
    EXPECT_EQ(BuildIndexOfActive(), 1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(GamePause::Paused);
    GamePause::onGamePaused().Remove(&flag, &Flag::On);
}

TEST_F(LoadingSceneTest, LoadZoneStartsOneAdditiveLoadAndUnloadZoneUnloads) {
    ASSERT_TRUE(SceneManager::Get().LoadScene(0));
    // Lets positions written to a transform reach the physics step without an explicit sync; the
    // car is moved that way. The setting is global, so the test turns it off again at the end.
    Physics::autoSyncTransforms = true;
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 0, 0});
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    zone->GetComponent<BoxCollider>()->size = {4, 4, 4};
    auto* load = zone->AddComponent<AdditionalSceneZone>();
    load->sceneIndex = 1;
    // 1 << 3 is 8, the bit of layer 3, which the car is given below.
    load->mask.value = 1 << 3;

    GameObject* car = GameObject::Create("Car");
    car->SetLayer(3);
    // The zone is 4 wide around the origin, from -2 to 2 on each axis, so x = 20 is well outside
    // it.
    car->transform()->SetPosition({20, 0, 0});
    car->AddComponent<BoxCollider>();
    auto* body = car->AddComponent<Rigidbody>();
    // Kinematic, so gravity does not move the car and it stays where the test puts it.
    body->isKinematic = true;
    Frame();

    // Two frames follow each move, so that entering and leaving can each be noticed before the car
    // moves again.
    auto enterAndLeave = [&] {
        car->transform()->SetPosition({0, 0, 0});
        Frame();
        Frame();
        car->transform()->SetPosition({20, 0, 0});
        Frame();
        Frame();
    };
    enterAndLeave();
    // Four frames have passed since the car entered, and the load may or may not be done by then,
    // so either state counts.
    EXPECT_TRUE(AdditionalSceneZone::IsLoading(1) || SceneManager::Get().IsLoaded(1));
    enterAndLeave();  // again while it may still be loading: no second copy
    for (int i = 0; i < 50; ++i) Frame();
    int copies = 0;
    // Counts the copies by adding each comparison as 0 or 1; IsLoaded alone could not tell one
    // copy from two.
    for (auto& s : World::Get().scenes()) copies += s->buildIndex() == 1;
    EXPECT_EQ(copies, 1);

    // The same zone, scene index and mask now serve to unload.
    load->type = ZoneType::UNLOAD;
    enterAndLeave();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(SceneManager::Get().IsLoaded(1));
    Physics::autoSyncTransforms = false;
}
