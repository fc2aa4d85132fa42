// Which lights a frame is drawn with: the sun, and a bounded number of lamps, nearest first.
#include <gtest/gtest.h>

#include "engine/frontend/SceneLights.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

namespace engine::frontend {
namespace {

// Checks how a frame's lights are chosen in two stages. GatherLights reduces the scene's lights to
// one sun, the ambient colour and a limited list of lamps sorted by distance from a point.
// PickObjectLights then takes from such a list the indices of the lamps that reach one object's
// box. The fixture resets the world and the render settings around each test, since both are
// global, while the picking tests need no world.
class SceneLightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        RenderSettings::Reset();
        World::Get().CreateScene("Test", 0);
    }
    void TearDown() override {
        // The settings may still name a light of this world as the sun, so they are reset before
        // the world goes.
        RenderSettings::Reset();
        World::Reset();
    }
    Light* Make(LightType type, Vector3 at, float intensity = 1, float range = 10) {
        auto* l = GameObject::Create("Light")->AddComponent<Light>();
        l->type = type;
        l->transform()->SetPosition(at);
        l->intensity = intensity;
        l->range = range;
        // The list only borrows the lights and keeps the order of creation, which decides the
        // first directional light.
        all.push_back(l);
        return l;
    }
    std::vector<Light*> all;
};

TEST_F(SceneLightsTest, NearestLampsFirstAndNoMoreThanTheLimit) {
    // Created from x = 90 down to 0, so the expected 0, 10, 20, 30 can only come from sorting.
    // Lamps count here even when their range of 10 falls short of the viewer.
    for (int i = 9; i >= 0; --i) Make(LightType::Point, {static_cast<float>(i) * 10, 0, 0});
    FrameLights frame = GatherLights(all, {0, 0, 0}, 4);
    ASSERT_EQ(frame.local.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(frame.local[i].position.x, static_cast<float>(i) * 10);
    EXPECT_FALSE(frame.hasSun);
}

TEST_F(SceneLightsTest, DarkDisabledAndFarLightsDoNotCount) {
    Make(LightType::Point, {1, 0, 0}, 0);                 // off
    Make(LightType::Spot, {2, 0, 0})->SetEnabled(false);  // disabled
    Make(LightType::Point, {3, 0, 0})->gameObject()->SetActive(false);
    Make(LightType::Point, {1000, 0, 0});  // out of reach
    Light* lamp = Make(LightType::Spot, {5, 0, 0}, 2);
    lamp->color = {1, 0.5f, 0, 1};
    lamp->spotAngle = 60;
    FrameLights frame = GatherLights(all, {0, 0, 0});
    ASSERT_EQ(frame.local.size(), 1u);
    EXPECT_FLOAT_EQ(frame.local[0].color.r, 2.0f) << "colour times intensity";
    EXPECT_FLOAT_EQ(frame.local[0].color.g, 1.0f);
    // The spot angle is the full cone, so 60 degrees gives the cosine of 30.
    EXPECT_NEAR(frame.local[0].cosHalfAngle, 0.866f, 1e-3f);
}

TEST_F(SceneLightsTest, TheSunIsTheSettingsSunElseTheFirstDirectionalLight) {
    // The intensities 0.5 and 2 tell the two suns apart in the resulting colour.
    Light* first = Make(LightType::Directional, {}, 0.5f);
    first->transform()->SetEulerAngles({90, 0, 0});  // straight down
    Light* chosen = Make(LightType::Directional, {}, 2);
    chosen->color = {1, 0, 0, 1};
    FrameLights frame = GatherLights(all, {});
    ASSERT_TRUE(frame.hasSun);
    EXPECT_FLOAT_EQ(frame.sunColor.r, 0.5f);
    EXPECT_NEAR(frame.sunDirection.y, -1.0f, 1e-4f);
    EXPECT_TRUE(frame.local.empty()) << "a directional light is never a lamp";

    // The sun named in the settings wins although it comes second in the list.
    RenderSettings::sun = chosen;
    frame = GatherLights(all, {});
    EXPECT_FLOAT_EQ(frame.sunColor.r, 2.0f);
    EXPECT_FLOAT_EQ(frame.sunColor.g, 0.0f);

    RenderSettings::ambientLight = {0.5f, 0.5f, 0.5f, 1};
    RenderSettings::ambientIntensity = 2;
    EXPECT_FLOAT_EQ(GatherLights(all, {}).ambient.r, 1.0f);
}

// Only position and range are set, as the picking cases differ in nothing else.
LocalLight Lamp(Vector3 at, float range) {
    LocalLight l;
    l.position = at;
    l.range = range;
    return l;
}

// A 2 m box at the origin and lamps around it: which reach it, and in what order.
TEST(PickObjectLightsTest, LampsReachingTheBoxNearestFirstWithinTheLimit) {
    // The second triple is half the size, so the faces lie at -1 and 1 on each axis.
    const Bounds box{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        const char* what;
        std::vector<LocalLight> lamps;
        int limit;
        std::vector<int> expected;
    };
    // Distance runs from the lamp to the nearest point of the box and must be less than the range.
    // A lamp at x = 6 is exactly 5 from the face and is left out at range 5. One at (3, 3, 0) is
    // 2.83 from the edge and counts at range 3, though the centre is 4.24 away.
    const Case cases[] = {
        {"none near", {Lamp({20, 0, 0}, 5)}, 4, {}},
        {"range ends just short of the face", {Lamp({6, 0, 0}, 5)}, 4, {}},
        {"range reaches past the face", {Lamp({5.5f, 0, 0}, 5)}, 4, {0}},
        {"inside the box", {Lamp({0.5f, 0.5f, 0}, 1)}, 4, {0}},
        {"corner distance counts, not the centre's", {Lamp({3, 3, 0}, 3)}, 4, {0}},
        {"nearest to the box first",
         {Lamp({4, 0, 0}, 10), Lamp({2, 0, 0}, 10), Lamp({0, 3, 0}, 10)},
         4,
         {1, 2, 0}},
        {"equally near keep the frame's order",
         {Lamp({0, 0, 0}, 9), Lamp({0.5f, 0, 0}, 9), Lamp({5, 0, 0}, 9)},
         4,
         {0, 1, 2}},
        {"the limit keeps the nearest",
         {Lamp({9, 0, 0}, 20), Lamp({1, 5, 0}, 20), Lamp({7, 0, 0}, 20), Lamp({2, 0, 0}, 20),
          Lamp({3, 0, 0}, 20), Lamp({0, 0, 0}, 20)},
         4,
         {5, 3, 4, 1}},
        {"a limit of one", {Lamp({5, 0, 0}, 20), Lamp({3, 0, 0}, 20)}, 1, {1}},
        {"no lamps at a limit of zero", {Lamp({0, 0, 0}, 20)}, 0, {}},
        {"the limit is clamped to what the shaders take",
         {Lamp({0, 0, 0}, 20), Lamp({0, 0, 0}, 20), Lamp({0, 0, 0}, 20), Lamp({0, 0, 0}, 20),
          Lamp({0, 0, 0}, 20)},
         99,
         {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The array has a fixed size, so a limit of 99 must not make the call write past it.
        int out[kMaxObjectLights];
        int n = PickObjectLights(c.lamps, box, c.limit, out);
        std::vector<int> got(out, out + n);
        EXPECT_EQ(got, c.expected) << c.what;
        // Slots past the returned count must hold -1, so no index from an earlier pick can linger.
        for (int k = n; k < kMaxObjectLights; ++k) EXPECT_EQ(out[k], -1) << c.what;
    }
}

TEST(PickObjectLightsTest, FewerLampsPerObjectAtLowerQuality) {
    QualitySettings::ResetToDefaults();
    int previous = 0;
    for (int level = 0; level < static_cast<int>(QualitySettings::levels().size()); ++level) {
        QualitySettings::SetQualityLevel(level);
        int n = ObjectLightsForQuality();
        EXPECT_GE(n, 1) << "even the lowest level lights the street near its lamps";
        EXPECT_LE(n, kMaxObjectLights);
        // Levels are visited in index order, and the lamp count may stay equal or rise but not
        // drop.
        EXPECT_GE(n, previous) << QualitySettings::levels()[static_cast<size_t>(level)].name;
        previous = n;
    }
    QualitySettings::SetQualityLevel(0);
    // Without this, the same full count at every level would pass the loop above.
    EXPECT_LT(ObjectLightsForQuality(), kMaxObjectLights);
    // The quality level is global, so the defaults are restored for later tests.
    QualitySettings::ResetToDefaults();
}

}  // namespace
}  // namespace engine::frontend
