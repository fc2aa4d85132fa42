// Audio components as scene data names them; clips by name.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Loads two scene files through SceneManager and checks what their audio entries turn into: a good
// file must come up with its source playing, and an unknown clip name must refuse the whole load.
// World and SceneManager are shared by the tests, so World is reset before and after each one and
// the data root is set again.
class AudioSceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        SceneManager::Get().SetDataRoot(std::string(CD_SOURCE_DIR) + "/tests/engine/audio/data");
    }
    void TearDown() override { World::Reset(); }
};

TEST_F(AudioSceneDataTest, LoadsSourcesThatPlayOnAwake) {
    std::string error;
    Scene* scene = SceneManager::Get().LoadSceneFile("street.json", LoadSceneMode::Single, &error);
    ASSERT_NE(scene, nullptr) << error;
    auto* siren = scene->FindByPath("Siren")->GetComponent<AudioSource>();
    ASSERT_TRUE(siren->clip);
    EXPECT_EQ(siren->clip->name(), "siren");
    EXPECT_EQ(siren->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_EQ(siren->maxDistance, 10);
    EXPECT_TRUE(siren->isPlaying());
    // Playing is checked before this tick, so the load itself has to start the source; the gain is
    // read only after 0.02 s of simulated time.
    World::Get().Tick(0.02f);
    EXPECT_NEAR(siren->effectiveGain(), 0.5f, 1e-4f);  // at the listener
    EXPECT_NE(AudioListener::current(), nullptr);
}

TEST_F(AudioSceneDataTest, AnUnknownClipFailsTheLoadNamingIt) {
    LogCapture log;
    std::string error;
    Scene* scene = SceneManager::Get().LoadSceneFile("badclip.json", LoadSceneMode::Single, &error);
    EXPECT_EQ(scene, nullptr);
    EXPECT_NE(error.find("no-such-clip"), std::string::npos) << error;
    EXPECT_NE(error.find("Radio"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
