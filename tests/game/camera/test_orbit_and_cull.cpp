// The orbit camera's drag pause and pitch limits; cull distances following the quality level.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/World.h"
#include "game/camera/LayerCullDistances.h"
#include "game/camera/MouseOrbitImproved.h"
#include "game/core/GlobalEvents.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class OrbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::World::Get().CreateScene("Service", 0);
        GameObject* car = GameObject::Create("Car");
        GameObject* go = GameObject::Create("Orbit Camera");
        // The pitch is set before the orbit component is added, because the component takes its
        // initial angles from the transform.
        go->transform()->SetEulerAngles({20, 0, 0});
        go->AddComponent<engine::Camera>();
        orbit = go->AddComponent<MouseOrbitImproved>();
        orbit->target = car->transform();
        // One frame lets the component start, so the tests find its angles already initialised.
        Frames(1);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().Tick(0.02f);
    }
    MouseOrbitImproved* orbit = nullptr;
};

TEST_F(OrbitTest, DragPausesAutoRotationForTheDelayThenResumes) {
    EXPECT_NEAR(orbit->initialAngles.x, 20, 1e-3f);
    const float before = orbit->targetX;
    Frames(50);  // 1 s of auto-rotation at 175 degrees per second
    // One frame turns 175 × 0.02 = 3.5 degrees, so a tolerance of 1 would reveal a single missing
    // or extra frame.
    EXPECT_NEAR(orbit->targetX - before, 175, 1);

    orbit->OnDrag({100, 0});  // 100 px × 0.02 s × 1 = 2 degrees
    // The drag changes the target angle inside the call, so it can be read before any frame runs.
    const float dragged = orbit->targetX;
    EXPECT_TRUE(orbit->isManualRotate);
    Frames(245);  // 4.9 s: still paused
    EXPECT_FLOAT_EQ(orbit->targetX, dragged);
    // 255 frames make 5.1 s since the drag, so the pause has ended and a few frames of turning
    // have already happened.
    Frames(10);  // past 5 s
    EXPECT_FALSE(orbit->isManualRotate);
    EXPECT_GT(orbit->targetX, dragged);  // turning again from where the drag left it
    const float resumed = orbit->targetX;
    Frames(50);
    EXPECT_NEAR(orbit->targetX - resumed, 175, 1);
}

TEST_F(OrbitTest, PitchStaysWithinTheLimitsAndTheCameraOrbitsAtItsDistance) {
    // Two huge drags push the pitch against either limit, and a small one then moves it from
    // there.
    for (float dy : {-100000.0f, 100000.0f, -3.0f}) {
        // The target pitch is limited within the drag itself; the frames that follow let the
        // camera catch up with it.
        orbit->OnDrag({0, dy});
        Frames(60);
        EXPECT_GE(orbit->targetY, 10);
        EXPECT_LE(orbit->targetY, 80);
        EXPECT_GE(orbit->y, 10 - 1e-3f);
        EXPECT_LE(orbit->y, 80 + 1e-3f);
    }
    Frames(200);
    // The target sits at the origin, so the camera's distance from zero is the orbit radius. The
    // 200 frames before give the movement time to settle.
    EXPECT_NEAR(Vector3::Distance(orbit->transform()->position(), Vector3::zero()), 1.5f, 0.05f);
    // Limits authored the wrong way round still bound the pitch.
    orbit->yMinLimit = 70;
    orbit->yMaxLimit = 30;
    // No frame runs before the check, so the swapped limits must already be handled in the drag.
    orbit->OnDrag({0, -100000});
    EXPECT_LE(orbit->targetY, 70);
}

TEST_F(OrbitTest, ResetAndSetAngle) {
    orbit->SetAngle(350, 30);
    EXPECT_FLOAT_EQ(orbit->targetY, 30);
    // The angle to compare with: -90 is 100 degrees from 10, within half a turn, so it is kept.
    // Below, 160 - 360 = -200 is 210 degrees from 10, so a full turn is added and it becomes 160,
    // which avoids a long spin.
    orbit->targetX = 10;
    orbit->SetAngle(-90, 45);  // near enough: kept as given
    EXPECT_FLOAT_EQ(orbit->targetX, -90);
    orbit->targetX = 10;
    orbit->SetAngle(160 - 360, 45);  // more than half a turn away: taken into [0, 360)
    EXPECT_FLOAT_EQ(orbit->targetX, 160);
    orbit->Reset();
    // Reset goes back to the pitch the camera started with, not to the 45 set last.
    EXPECT_NEAR(orbit->targetY, 20, 1e-3f);
    EXPECT_FLOAT_EQ(orbit->x, orbit->targetX);
}

class CullTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::QualitySettings::ResetToDefaults();
        engine::World::Get().CreateScene("City", 0);
        go = GameObject::Create("Main Camera");
        camera = go->AddComponent<engine::Camera>();
        // Layer 9 appears in no mask below, so this value shows whether the component leaves other
        // layers alone.
        camera->layerCullDistances[9] = 77;
        // Inactive until a test has chosen its quality settings, because the distances are first
        // applied when the component is enabled.
        go->SetActive(false);
        cull = go->AddComponent<LayerCullDistances>();
        // Layer 4 is in the first two masks, to show that entries are applied in order. The last
        // mask has just the top bit set, layer 31, which makes the integer negative; a loop that
        // shifted it or tested for a positive value could miss it.
        cull->layerDistances = {{"props", engine::LayerMask{(1 << 3) | (1 << 4)}, 500},
                                {"small", engine::LayerMask{1 << 4}, 100},
                                {"all high", engine::LayerMask{static_cast<int>(0x80000000u)}, 50}};
    }
    // Quality settings are shared by the whole process, so the changed bias must not leak into
    // other tests.
    void TearDown() override { engine::QualitySettings::ResetToDefaults(); }
    GameObject* go = nullptr;
    engine::Camera* camera = nullptr;
    LayerCullDistances* cull = nullptr;
};

TEST_F(CullTest, DistancesFollowTheQualityLevelAndItsEvent) {
    // Each distance is multiplied by the bias: 500 × 2 = 1000, 100 × 2 = 200 and 50 × 2 = 100.
    engine::QualitySettings::SetLodBias(2);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[3], 1000);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[4], 200);  // the later entry wins
    EXPECT_FLOAT_EQ(camera->layerCullDistances[31], 100);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[9], 77);  // in no mask: untouched
    EXPECT_FLOAT_EQ(camera->layerCullDistances[0], 0);

    engine::QualitySettings::SetLodBias(0.5f);
    // The distances are worked out again from the listed values, 500 × 0.5 = 250, and not from the
    // 1000 already on the camera, which would give 500.
    GlobalEvents::OnQualitylevelChanged(engine::QualitySettings::GetQualityLevel());
    EXPECT_FLOAT_EQ(camera->layerCullDistances[3], 250);

    // Disabled, it no longer listens.
    cull->SetEnabled(false);
    // Were the component still listening, the bias of 4 would give 2000 instead of the old 250.
    engine::QualitySettings::SetLodBias(4);
    GlobalEvents::OnQualitylevelChanged(0);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[3], 250);
}

TEST_F(CullTest, QualityLevelsCarryTheirOwnBias) {
    auto levels = engine::QualitySettings::levels();
    // With a single level there would be no change of level to follow.
    ASSERT_GE(levels.size(), 2u);
    go->SetActive(true);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        // Choosing a level also brings in its own bias, which the handler reads when the event is
        // raised, so the level has to be set first.
        engine::QualitySettings::SetQualityLevel(i);
        GlobalEvents::OnQualitylevelChanged(i);
        EXPECT_FLOAT_EQ(camera->layerCullDistances[3], levels[i].lodBias * 500) << levels[i].name;
    }
}

}  // namespace
}  // namespace game
