// Screen target markers: placement inside the margins (targets behind the camera included),
// distance texts, and the marker's life following its target's.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/camera/CameraTarget.h"
#include "game/localization/LocalizationManagers.h"
#include "game/localization/LocalizationSettings.h"
#include "game/localization/SystemLanguage.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class MarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::SceneManager::Get().SetDataRoot(CD_GAME_CAMERA_TEST_DATA);
        engine::World::Get().CreateScene("Test", 0);
        // The screen and the UI are given the same size, because the expected marker positions are
        // pixels of a 1280 x 720 picture.
        engine::Screen::SetResolution(1280, 720);
        engine::UI::SetScreenSize({1280, 720});
        camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
        GameObject* hud = GameObject::Create("HUD");
        auto* canvas = hud->AddComponent<engine::Canvas>();
        // One canvas unit stays one pixel, so the 120 x 40 margin is not scaled with the screen.
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        manager = hud->AddComponent<CameraTargetManager>();
        // The template is looked up by name in the data root set above; a name not found there
        // means that no marker is made.
        manager->targetTemplate = {"Marker"};
    }
    // The hook is static; left set, it would translate the titles of later tests too.
    void TearDown() override { CameraTarget::localizationManager = nullptr; }

    // The title is read when the target becomes enabled, so the object stays inactive until the
    // title is in place. The marker then exists as soon as this returns.
    CameraTarget* AddTarget(Vector3 position, const std::string& title = "Goal") {
        GameObject* go = GameObject::Create("Target");
        go->transform()->SetPosition(position);
        go->SetActive(false);
        auto* t = go->AddComponent<CameraTarget>();
        t->title = title;
        go->SetActive(true);
        return t;
    }

    engine::Camera* camera = nullptr;
    CameraTargetManager* manager = nullptr;
};

TEST_F(MarkerTest, MarkersStayInsideTheMarginsAndBehindTargetsGoToTheirSide) {
    struct Case {
        const char* what;
        Vector3 target;
        float x, y;  // expected marker position; NAN: only inside the margins
    };
    // Margins are the title's size: 120 x 40.
    const Case cases[] = {
        {"ahead, centre", {0, 0, 50}, 640, 360},
        {"ahead, far right", {500, 0, 50}, 1160, 360},
        {"ahead, far below", {0, -500, 50}, 640, 40},
        {"behind, left", {-10, 0, -50}, 120, NAN},
        {"behind, right and up", {10, 10, -50}, 960, 680},
        {"straight behind", {0, 0, -50}, 640, 40},
    };
    // With the margins taken off, x runs from 120 to 1280 - 120 = 1160 and y from 40 to 720 - 40 =
    // 680, with y growing upwards. A target behind is pushed from the centre towards its side:
    // right and up by equal amounts meets the top margin after 320 px, giving 640 + 320 = 960 and
    // 360 + 320 = 680. One straight behind has no side and goes to the bottom centre.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraTarget* target = AddTarget(c.target);
        // Without a marker the lines below would go through an empty reference, so the test stops
        // here.
        ASSERT_TRUE(target->controller);
        engine::World::Get().Tick(0.02f);
        const Vector3 p = target->controller->correctScreenPos;
        EXPECT_GE(p.x, 120);
        EXPECT_LE(p.x, 1160);
        EXPECT_GE(p.y, 40);
        EXPECT_LE(p.y, 680);
        // Depth is dropped, since the marker lies in the plane of the canvas.
        EXPECT_FLOAT_EQ(p.z, 0);
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(p.x, c.x, 0.5f);
        }
        if (!std::isnan(c.y)) {
            EXPECT_NEAR(p.y, c.y, 0.5f);
        }
        // The marker object sits where the controller put it.
        const engine::Rect r = engine::ScreenRectOf(target->controller->gameObject());
        EXPECT_NEAR(r.center().x, p.x, 0.5f);
        EXPECT_NEAR(r.center().y, p.y, 0.5f);
        // Removed at once, so each case runs with a single marker on the HUD.
        engine::DestroyImmediate(target->gameObject());
    }
}

TEST_F(MarkerTest, MarginWiderThanTheScreenKeepsTheMarkerCentred) {
    // Margins of 150 and 80 on both sides need 300 x 160, more than the 200 x 100 screen, so the
    // lower bound lies above the upper one. Such an axis falls back to its middle, here 100 and
    // 50.
    const engine::Rect screen{0, 0, 200, 100};
    const Vector3 p =
        CameraTargetController::ClampToScreen({900, -50, 3}, {1, 0, 1}, screen, {150, 80});
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 50);
    // Comparisons with NaN are false, so a plain clamp could let it through into the marker's
    // position; the result has to be a finite number.
    const Vector3 nan = CameraTargetController::ClampToScreen(
        {std::numeric_limits<float>::quiet_NaN(), 10, 1}, {0, 0, 1}, screen, {0, 0});
    EXPECT_TRUE(std::isfinite(nan.x));
}

TEST(MarkerDistance, MetresBelow200ThenKilometres) {
    struct Case {
        float metres;
        const char* text;
    };
    // Metres are cut, not rounded, so 199.99 still reads 199m. From 200 on the value is divided by
    // 1000 and shown with one decimal: 1234 gives 1.2km, and 15049, which is 15.049, gives 15.0km.
    const Case cases[] = {{0, "0m"},      {150.6f, "150m"}, {199.99f, "199m"},
                          {200, "0.2km"}, {1234, "1.2km"},  {15049, "15.0km"}};
    for (const Case& c : cases)
        EXPECT_EQ(CameraTargetController::FormatDistance(c.metres), c.text) << c.metres;
    // Converting NaN, infinity or a value beyond the integer range to an integer is undefined in
    // C++, so such distances must not reach a plain cast. The exact text is left open; it only has
    // to be produced.
    EXPECT_NO_THROW(
        CameraTargetController::FormatDistance(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(
        CameraTargetController::FormatDistance(std::numeric_limits<float>::infinity()).empty());
    EXPECT_FALSE(CameraTargetController::FormatDistance(3e38f).empty());
}

TEST_F(MarkerTest, DistanceTextFollowsTheTargetUnlessHidden) {
    // The camera stands at the origin, so the z of each target is its distance.
    CameraTarget* near = AddTarget({0, 0, 150.6f});
    CameraTarget* far = AddTarget({0, 0, 1234});
    far->controller->DisplayDistance = false;
    engine::World::Get().Tick(0.02f);
    EXPECT_EQ(near->controller->distanceText->text, "150m");
    EXPECT_EQ(far->controller->distanceText->text, "");
    // Hiding the text does not stop the measuring; the distance is still kept up to date.
    EXPECT_NEAR(far->controller->distance, 1234, 0.01f);
}

TEST_F(MarkerTest, TitlesReadTheScenesTextsWithoutAnyHookSet) {
    LocalizationSettings::SetSettings(std::nullopt);
    // Fixes the language, so the expected text does not depend on the machine running the test.
    DeviceLanguage::SetOverride(SystemLanguage::English);
    GameObject::Create("Localization")->AddComponent<TextLocalizationManager>()->fileName = "Data";
    CameraTarget* known = AddTarget({0, 0, 10}, "mission_goal");
    CameraTarget* unknown = AddTarget({0, 0, 20}, "mission_missing");
    CameraTarget* plain = AddTarget({0, 0, 30}, "");
    // Changes made after the target was enabled do not reach its marker, so it is switched off and
    // on below to have the title read again, this time without a lookup.
    plain->localized = false;
    plain->title = "Plain";
    plain->SetEnabled(false);
    plain->SetEnabled(true);
    EXPECT_EQ(known->controller->Title(), "Deliver the parcel");
    EXPECT_EQ(unknown->controller->Title(), "mission_missing");  // no translation: the key
    EXPECT_EQ(plain->controller->Title(), "Plain");
    // The override applies to the whole process, so it is lifted for the tests that follow.
    DeviceLanguage::SetOverride(std::nullopt);
}

TEST_F(MarkerTest, MarkerLivesWhileItsTargetIsEnabled) {
    // The angle brackets show that a title passed through the hook; an untranslated one comes back
    // bare.
    CameraTarget::localizationManager = [](const std::string& key) { return "<" + key + ">"; };
    CameraTarget* target = AddTarget({0, 0, 10}, "mission_goal");
    target->scale = 2;
    ASSERT_EQ(manager->activeTargets.size(), 1u);
    CameraTargetController* marker = target->controller.Get();
    EXPECT_EQ(marker->Title(), "<mission_goal>");
    EXPECT_EQ(marker->transform()->parent(), manager->transform());
    // The offset that serves as the margin equals the title's size, the 120 x 40 the placement
    // cases rely on.
    EXPECT_FLOAT_EQ(marker->screenOffset.x, 120);
    EXPECT_FLOAT_EQ(marker->screenOffset.y, 40);

    target->localized = false;
    target->SetEnabled(false);
    EXPECT_TRUE(manager->activeTargets.empty());
    EXPECT_FALSE(manager->StopProjection(marker));  // no longer one of ours
    // Enabling again reads the title afresh; with localized now false the bare key is shown,
    // although the hook is still set.
    target->SetEnabled(true);
    EXPECT_EQ(target->controller->Title(), "mission_goal");
    // Destruction waits for the end of the frame, so one tick is needed before the manager's list
    // can be checked.
    engine::Destroy(target->gameObject());
    engine::World::Get().Tick(0.02f);
    EXPECT_TRUE(manager->activeTargets.empty());
}

TEST_F(MarkerTest, NoMarkerWithoutAUsableTemplate) {
    engine::LogCapture log;
    // Replaced before the target is added, since the template is needed at the moment the target
    // is enabled.
    manager->targetTemplate = {"Missing"};
    CameraTarget* target = AddTarget({0, 0, 10});
    EXPECT_FALSE(target->controller);
    EXPECT_TRUE(manager->activeTargets.empty());
    target->SetEnabled(false);  // nothing to stop, nothing breaks
}

}  // namespace
}  // namespace game
