// Projection between world, viewport and screen, and the main camera.
#include <cmath>

#include "RenderTestFixture.h"

namespace engine::test {
namespace {

// Compares the camera's projection with positions worked out by hand, then goes back from screen
// and viewport to the world. Screen points are pixels counted from the bottom left, with the depth
// along the view in z. The remaining tests cover which camera counts as the main one and the
// limits of the quality levels. The camera and its 1280 × 720 screen come from the fixture, new
// for each test.
TEST_F(RenderTest, WorldToScreenPointAheadAtTheEdgesAndBehind) {
    // Half the view's height at 1 m depth: tan 30° ≈ 0.577. Times the aspect 1.778 this gives a
    // half width of about 1.026, so at 10 m the right edge lies at x ≈ 10.26.
    const float halfH = std::tan(30.0f * Mathf::Deg2Rad);  // 60° vertical view
    const float halfW = halfH * 1280.0f / 720.0f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},            // straight ahead: centre, 10 m deep
        {{halfW * 10, 0, 10}, {1280, 360, 10}},  // right edge
        {{-halfW * 10, 0, 10}, {0, 360, 10}},    // left edge
        {{0, halfH * 20, 20}, {640, 720, 20}},   // top edge (y up from the bottom)
        {{0, -halfH * 20, 20}, {640, 0, 20}},    // bottom edge
        {{0, 0, -10}, {640, 360, -10}},          // straight behind: negative depth
        {{halfW * 10, 0, -10}, {0, 360, -10}},   // behind and right: mirrored
    };
    for (const Case& c : cases) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
    // A point on the camera plane stays finite.
    Vector3 s = camera->WorldToScreenPoint({1, 0, 0});
    // The depth is 0 here, so a plain perspective divide would give infinity.
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(RenderTest, ProjectionFollowsTheCameraPoseAndPixelSize) {
    camera->transform()->SetPosition({100, 0, 0});
    camera->transform()->SetEulerAngles({0, 90, 0});  // looking along +X
    camera->SetPixelSize(800, 600);
    Vector3 s = camera->WorldToScreenPoint({110, 0, 0});
    // The point is 10 m straight ahead of the camera at x = 100, so it falls on the centre of 800
    // × 600.
    EXPECT_NEAR(s.x, 400, 0.01f);
    EXPECT_NEAR(s.y, 300, 0.01f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    // +Z is to the camera's left now.
    EXPECT_LT(camera->WorldToScreenPoint({110, 0, 5}).x, 400);
    camera->SetPixelSize(0, 0);
    // A size of 0 × 0 brings back the width of the screen.
    EXPECT_EQ(camera->pixelWidth(), 1280);
}

TEST_F(RenderTest, ScreenAndViewportPointsGoBackToTheWorld) {
    camera->transform()->SetPosition({1, 2, 3});
    camera->transform()->SetEulerAngles({20, 30, 0});
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        Vector3 world{4, 1, 20};
        Vector3 viewport = camera->WorldToViewportPoint(world);
        // The viewport point carries its depth in z, which is what makes the way back unambiguous.
        Vector3 back = camera->ViewportToWorldPoint(viewport);
        EXPECT_NEAR(Vector3::Distance(back, world), 0, 1e-3f) << "orthographic " << ortho;
        Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(world));
        Vector3 toWorld = world - ray.origin;
        EXPECT_NEAR(Vector3::Cross(ray.direction, toWorld).magnitude(), 0, 1e-2f)
            << "the ray through the point's pixel passes through it";
        // The cross product is also zero for a point behind the ray's origin; the dot product
        // rules that out.
        EXPECT_GT(Vector3::Dot(ray.direction, toWorld), 0);
    }
}

TEST_F(RenderTest, MainIsTheEnabledCameraTaggedMainCameraElseTheFirst) {
    Camera* other = GameObject::Create("Other")->AddComponent<Camera>();
    // Neither camera has the tag yet, so the one created first wins.
    EXPECT_EQ(Camera::main(), camera);
    other->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    other->SetEnabled(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->SetActive(false);
    // One camera is disabled and the other sits on an inactive object; either is enough to drop
    // it, tag or no tag.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(RenderTest, QualityLevelsClampAndCarryTheirLodBias) {
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    QualitySettings::SetQualityLevel(99);
    // Six levels give the range 0..5, so 99 becomes 5 and, below, -3 becomes 0. Changing the level
    // also brings in its own LOD bias.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 2.0f);
    QualitySettings::SetLodBias(-1);  // ignored
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 2.0f);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 0.3f);
}

}  // namespace
}  // namespace engine::test
