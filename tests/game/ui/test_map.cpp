// The interactive map: projection, zoom buttons and pinch limits, panning, icons and the
// parked car's icon.
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "game/core/GlobalEvents.h"
#include "game/ui/InteractiveMap.h"
#include "game/ui/MapIcon.h"
#include "game/ui/PanelsFixture.h"

namespace game {
class EnterExitCar;
}

namespace game::test {
namespace {

using engine::Vector2;
using engine::Vector3;

// A 1000 m square city on a 500-unit map image seen through a 400-unit window.
class MapTest : public PanelsTest {
protected:
    void SetUp() override {
        PanelsTest::SetUp();
        engine::GameObject* canvas = Make("Canvas");
        canvas->AddComponent<engine::Canvas>();
        panel = Make("Map", canvas);
        panel->SetActive(false);
        map = panel->AddComponent<InteractiveMap>();
        auto rect = [&](const char* name, engine::GameObject* parent) {
            return Make(name, parent)->AddComponent<engine::RectTransform>();
        };
        map->maskRect = rect("Mask", panel);
        map->maskRect->sizeDelta = {400, 400};
        map->minimapRect = rect("Image", map->maskRect->gameObject());
        map->container = rect("Icons", map->minimapRect->gameObject());
        map->positionRect = rect("Player", map->maskRect->gameObject());
        map->bottomLeft.pos3dTransform = Make("BL3")->transform();
        map->topRight.pos3dTransform = Make("TR3")->transform();
        map->topRight.pos3dTransform->SetPosition({1000, 0, 1000});
        map->bottomLeft.pos2dTransform = rect("BL2", map->minimapRect->gameObject());
        map->topRight.pos2dTransform = rect("TR2", map->minimapRect->gameObject());
        map->topRight.pos2dTransform->anchoredPosition = {500, 500};
        player = Make("Player3d");
        player->transform()->SetPosition({200, 0, 300});
        map->SetTarget(player->transform());
    }
    void Open() { panel->SetActive(true); }

    engine::GameObject* panel = nullptr;
    engine::GameObject* player = nullptr;
    InteractiveMap* map = nullptr;
};

TEST_F(MapTest, ProjectsThroughTheCalibrationCorners) {
    Open();
    struct Case { Vector3 world; Vector2 map; };
    for (Case c : {Case{{0, 0, 0}, {0, 0}}, Case{{1000, 0, 1000}, {500, 500}},
                   Case{{200, 0, 300}, {100, 150}}, Case{{1200, 0, 0}, {400, 0}}}) {
        Vector2 p = map->CalculateScreenPosition(c.world);
        EXPECT_NEAR(p.x, c.map.x, 1e-3) << c.world.x;
        EXPECT_NEAR(p.y, c.map.y, 1e-3) << c.world.z;
    }
}

TEST_F(MapTest, FirstRefreshCentresTheStaticMapOnThePlayer) {
    player->transform()->SetEulerAngles({0, 30, 0});
    Open();
    Frames(1);
    EXPECT_NEAR(map->offset.x, -100, 1e-3);
    EXPECT_NEAR(map->offset.y, -150, 1e-3);
    EXPECT_NEAR(map->minimapRect->anchoredPosition.x, -100, 1e-3);
    EXPECT_NEAR(map->positionRect->anchoredPosition.x, 0, 1e-3);
    EXPECT_NEAR(map->positionRect->anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(map->positionRect->transform()->localEulerAngles().z, 330, 1e-2);
}

TEST_F(MapTest, ZoomButtonsStepPowersOfTwoWithinRange) {
    Open();
    for (int i = 0; i < 12; ++i) {
        map->ZoomIn();
        Seconds(0.3f);
    }
    EXPECT_EQ(map->zoomPow, 10);
    EXPECT_NEAR(map->zoomFactor, 1024, 1e-2);
    EXPECT_NEAR(map->legendZoomFactor, 1.0f / 1024, 1e-7);
    for (int i = 0; i < 12; ++i) map->ZoomOut();
    Seconds(0.3f);
    EXPECT_EQ(map->zoomPow, 0);
    EXPECT_NEAR(map->zoomFactor, 1, 1e-3);  // within a step of the target
}

TEST_F(MapTest, ButtonZoomEasesOverZoomTime) {
    Open();
    map->ZoomIn();
    Frames(5);  // one frame's wait, then 0.08 s of 0.2 s
    EXPECT_GT(map->zoomFactor, 1.2f);
    EXPECT_LT(map->zoomFactor, 1.8f);
    Frames(10);
    EXPECT_NEAR(map->zoomFactor, 2, 0.06f);
}

TEST_F(MapTest, PinchStaysInsideTheZoomRange) {
    Open();
    struct Case { float delta; float expected; };
    for (Case c : {Case{0.5f, 1.5f}, Case{-10, 1}, Case{-1e9f, 1}, Case{5000, 1024}, Case{NAN, 1}}) {
        map->SetZoomFactor(1);
        map->Gesture_onZoom(c.delta);
        EXPECT_FLOAT_EQ(map->zoomFactor, c.expected) << c.delta;
        EXPECT_GT(map->legendZoomFactor, 0);
    }
}

TEST_F(MapTest, DragIsScaledByZoomAndLimitedToMaxOffset) {
    Open();
    Frames(1);
    map->offset = {};
    map->SetZoomFactor(2);
    map->OnDrag({20, 0});
    EXPECT_NEAR(map->offset.x, 10, 1e-4);
    for (int i = 0; i < 100; ++i) map->OnDrag({300, 400});
    EXPECT_NEAR(map->offset.magnitude(), 200, 1e-3);
}

TEST_F(MapTest, IconsFollowTheirTargetsAndHeldIconsStayOnTheWindowEdge) {
    Open();
    engine::GameObject* shop = Make("Shop");
    shop->SetActive(false);
    shop->transform()->SetPosition({600, 0, 400});
    auto* place = shop->AddComponent<PlaceMapProjectable>();
    place->mainMap = map;
    shop->SetActive(true);
    Frames(1);
    engine::GameObject* icon = map->IconOf(place);
    ASSERT_NE(icon, nullptr);
    auto* iconRect = icon->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(iconRect->anchoredPosition.x, 300, 1e-3);
    EXPECT_NEAR(iconRect->anchoredPosition.y, 200, 1e-3);
    shop->transform()->SetPosition({100, 0, 900});
    Frames(1);
    EXPECT_NEAR(iconRect->anchoredPosition.x, 50, 1e-3);
    EXPECT_NEAR(iconRect->anchoredPosition.y, 450, 1e-3);

    // Far outside the window: on its edge (radius 200 - 16), in the object's direction.
    place->holdInMap = true;
    shop->transform()->SetPosition({200, 0, 1000000});
    Frames(1);
    Vector3 m{map->minimapRect->anchoredPosition.x, map->minimapRect->anchoredPosition.y, 0};
    Vector2 onWindow = iconRect->anchoredPosition + Vector2{m.x, m.y};
    EXPECT_NEAR(onWindow.magnitude(), 184, 1e-2);
    EXPECT_NEAR(onWindow.x, 0, 1e-2);
    EXPECT_GT(onWindow.y, 0);

    shop->SetActive(false);
    EXPECT_EQ(map->IconOf(place), nullptr);
    EXPECT_FALSE(place->IsProjeted);
}

TEST_F(MapTest, ParkedCarShowsAndDrivenCarHides) {
    Open();
    struct EnterExitCarStandIn : engine::Component {
        std::string TypeName() const override { return "EnterExitCar"; }
    };
    engine::GameObject* carObject = Make("Car");
    carObject->SetActive(false);
    auto* enterExit = carObject->AddComponent<EnterExitCarStandIn>();
    auto* icon = carObject->AddComponent<CarMapProjectable>();
    carObject->SetActive(true);
    EXPECT_TRUE(icon->IsProjeted);
    EXPECT_NE(map->IconOf(icon), nullptr);

    auto* asCar = reinterpret_cast<EnterExitCar*>(static_cast<engine::Component*>(enterExit));
    GlobalEvents::OnPlayerInCarStateChanged(true, asCar);
    EXPECT_FALSE(icon->IsProjeted);
    Frames(1);
    EXPECT_EQ(map->IconOf(icon), nullptr);
    GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);  // another car: nothing
    GlobalEvents::OnPlayerInCarStateChanged(false, asCar);
    EXPECT_TRUE(icon->IsProjeted);
    EXPECT_NE(map->IconOf(icon), nullptr);
    carObject->SetActive(false);
    EXPECT_EQ(GlobalEvents::onPlayerInCarStateChanged.Count(), 0u);
}

}  // namespace
}  // namespace game::test
