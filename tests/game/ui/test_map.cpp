// The interactive map: projection, zoom buttons and pinch limits, panning, icons and the
// parked car's icon.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/LayerMask.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/core/GlobalEvents.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/InteractiveMap.h"
#include "game/ui/MapIcon.h"
#include "game/ui/MapPicture.h"
#include "game/ui/PanelsFixture.h"

namespace game {
// Declared but never defined here: the tests only pass pointers to it through the global event.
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
        // Kept inactive while the fields below are wired; the map wakes in Open, after a test has
        // made its own changes.
        panel->SetActive(false);
        map = panel->AddComponent<InteractiveMap>();
        auto rect = [&](const char* name, engine::GameObject* parent) {
            return Make(name, parent)->AddComponent<engine::RectTransform>();
        };
        map->maskRect = rect("Mask", panel);
        // A 400-unit window reaches 200 units from its centre, the figure behind the drag and
        // window edge limits below.
        map->maskRect->sizeDelta = {400, 400};
        // The icons hang under the image and so move with it when the map pans. The player marker
        // hangs under the mask, beside the image, and has to be placed separately.
        map->minimapRect = rect("Image", map->maskRect->gameObject());
        map->container = rect("Icons", map->minimapRect->gameObject());
        map->positionRect = rect("Player", map->maskRect->gameObject());
        map->bottomLeft.pos3dTransform = Make("BL3")->transform();
        map->topRight.pos3dTransform = Make("TR3")->transform();
        // The other corner stays at the world origin, so 1000 m span 500 map units: half a unit
        // per metre, with world z running up the map.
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

// Inside the corners each axis is halved: the world point {200, 0, 300} lands on {100, 150}, x
// giving the map's x and z its y.
TEST_F(MapTest, ProjectsThroughTheCalibrationCorners) {
    Open();
    struct Case {
        Vector3 world;
        Vector2 map;
    };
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
    // The player is at {100, 150} on the image, so shifting the image by the negative of that puts
    // the player in the middle of the window, where the marker then sits at zero.
    EXPECT_NEAR(map->offset.x, -100, 1e-3);
    EXPECT_NEAR(map->offset.y, -150, 1e-3);
    EXPECT_NEAR(map->minimapRect->anchoredPosition.x, -100, 1e-3);
    EXPECT_NEAR(map->positionRect->anchoredPosition.x, 0, 1e-3);
    EXPECT_NEAR(map->positionRect->anchoredPosition.y, 0, 1e-3);
    // A heading of 30 degrees is clockwise seen from above, while a positive z rotation in the UI
    // turns counter-clockwise, so the marker gets -30, read back as 330.
    EXPECT_NEAR(map->positionRect->transform()->localEulerAngles().z, 330, 1e-2);
}

TEST_F(MapTest, ZoomButtonsStepPowersOfTwoWithinRange) {
    Open();
    // Two presses more than the range allows: the power stops at 10, and 2 to the power of 10 is
    // 1024.
    for (int i = 0; i < 12; ++i) {
        map->ZoomIn();
        // Longer than the 0.2 s ease, so each step is finished before the next press.
        Seconds(0.3f);
    }
    EXPECT_EQ(map->zoomPow, 10);
    EXPECT_NEAR(map->zoomFactor, 1024, 1e-2);
    // The legend factor is the reciprocal of the zoom.
    EXPECT_NEAR(map->legendZoomFactor, 1.0f / 1024, 1e-7);
    // No frames pass between these presses, so the power has to step at once on each call and not
    // wait for the running ease.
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
    // Fifteen frames in all, 0.3 s, which is past the wait and the ease, so the zoom has settled
    // near 2.
    Frames(10);
    EXPECT_NEAR(map->zoomFactor, 2, 0.06f);
}

// The delta is added to the current zoom and the result held within 1 to 1024: 1 + 0.5 gives 1.5,
// 1 - 10 is raised to 1, and 1 + 5000 is cut to 1024. NaN has to end at 1 as well, although it
// fails every ordered comparison a plain clamp relies on.
TEST_F(MapTest, PinchStaysInsideTheZoomRange) {
    Open();
    struct Case {
        float delta;
        float expected;
    };
    for (Case c :
         {Case{0.5f, 1.5f}, Case{-10, 1}, Case{-1e9f, 1}, Case{5000, 1024}, Case{NAN, 1}}) {
        // Back to 1 before each case, since the deltas are relative to the current zoom.
        map->SetZoomFactor(1);
        map->Gesture_onZoom(c.delta);
        EXPECT_FLOAT_EQ(map->zoomFactor, c.expected) << c.delta;
        // The legend factor is the reciprocal, so a zoom of zero or below would spoil it too.
        EXPECT_GT(map->legendZoomFactor, 0);
    }
}

TEST_F(MapTest, DragIsScaledByZoomAndLimitedToMaxOffset) {
    Open();
    // Lets the first refresh centre the map on the player now; otherwise it would overwrite the
    // offset cleared on the next line.
    Frames(1);
    map->offset = {};
    map->SetZoomFactor(2);
    map->OnDrag({20, 0});
    // At zoom 2 a drag of 20 screen units moves the map by 10, so the map keeps pace with the
    // pointer.
    EXPECT_NEAR(map->offset.x, 10, 1e-4);
    // One such drag is {150, 200} after scaling, 250 long, so the very first already passes the
    // limit. The other 99 show that the offset does not creep beyond it.
    for (int i = 0; i < 100; ++i) map->OnDrag({300, 400});
    // The length of the offset is limited, not each axis by itself.
    EXPECT_NEAR(map->offset.magnitude(), 200, 1e-3);
}

TEST_F(MapTest, IconsFollowTheirTargetsAndHeldIconsStayOnTheWindowEdge) {
    Open();
    engine::GameObject* shop = Make("Shop");
    // Inactive until mainMap is set, so the projectable registers with this map when it wakes.
    shop->SetActive(false);
    shop->transform()->SetPosition({600, 0, 400});
    auto* place = shop->AddComponent<PlaceMapProjectable>();
    place->mainMap = map;
    shop->SetActive(true);
    Frames(1);
    engine::GameObject* icon = map->IconOf(place);
    ASSERT_NE(icon, nullptr);
    auto* iconRect = icon->GetComponent<engine::RectTransform>();
    // Icon positions are in image units: half of 600 and half of 400.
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
    // The icon's position is relative to the image, so adding the image's own offset gives its
    // place in the window. At x = 200 that is 100 - 100 = 0, which puts the icon straight above
    // the centre.
    Vector3 m{map->minimapRect->anchoredPosition.x, map->minimapRect->anchoredPosition.y, 0};
    Vector2 onWindow = iconRect->anchoredPosition + Vector2{m.x, m.y};
    EXPECT_NEAR(onWindow.magnitude(), 184, 1e-2);
    EXPECT_NEAR(onWindow.x, 0, 1e-2);
    EXPECT_GT(onWindow.y, 0);

    // Deactivating the object takes its icon off the map and clears the flag, with no frame
    // needed.
    shop->SetActive(false);
    EXPECT_EQ(map->IconOf(place), nullptr);
    EXPECT_FALSE(place->IsProjeted);
}

TEST_F(MapTest, ParkedCarShowsAndDrivenCarHides) {
    Open();
    // Has no behaviour of its own; it only reports the type name of the real component.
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
    // The flag above drops as soon as the event is raised, while the icon is looked up only after
    // a frame has passed.
    Frames(1);
    EXPECT_EQ(map->IconOf(icon), nullptr);
    GlobalEvents::OnPlayerInCarStateChanged(true, nullptr);  // another car: nothing
    GlobalEvents::OnPlayerInCarStateChanged(false, asCar);
    // Leaving the car brings back both flag and icon at once, here without a frame.
    EXPECT_TRUE(icon->IsProjeted);
    EXPECT_NE(map->IconOf(icon), nullptr);
    carObject->SetActive(false);
    // Waking the car subscribed it to the event; deactivating it must remove that listener, or the
    // event would go on calling an object that is gone.
    EXPECT_EQ(GlobalEvents::onPlayerInCarStateChanged.Count(), 0u);
}

TEST_F(MapTest, TheMouseWheelOverTheMapStepsTheZoom) {
    Open();
    auto scroll = [&](Vector2 at, float wheel) {
        engine::Input::InjectMousePosition(at);
        engine::Input::InjectScroll({0, wheel});
        // 0.4 s, enough for one zoom step to finish easing before the checks.
        Frames(20);
    };
    scroll({960, 540}, 1);  // over the window in the middle of the screen
    EXPECT_EQ(map->zoomPow, 1);
    EXPECT_NEAR(map->zoomFactor, 2, 1e-3);
    scroll({960, 540}, -1);
    scroll({960, 540}, -1);  // never below 1
    EXPECT_EQ(map->zoomPow, 0);
    scroll({10, 10}, 1);  // elsewhere on the screen: the map is not under the pointer
    EXPECT_EQ(map->zoomPow, 0);
}

// No mainMap is set here, so each projectable finds the open map by itself.
TEST_F(MapTest, IconsTakeTheirProjectablesColour) {
    Open();
    struct Case {
        const char* what;
        ColorGradient gradient;
        engine::Color expected;
    };
    const engine::Color red(0.9f, 0.1f, 0.1f, 1), blue(0.1f, 0.2f, 0.9f, 1);
    // Covers a gradient without keys, one with different colours at 0 and 1, of which the icon
    // takes the one at 1, and one with the same colour throughout.
    for (const Case& c : {Case{"a new gradient is white", {}, engine::Color::white()},
                          Case{"the value at 1", {{{0, blue}, {1, red}}}, red},
                          Case{"one key holds", ColorGradient::Solid(blue), blue}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject* place = Make("Place");
        place->SetActive(false);
        auto* p = place->AddComponent<PlaceMapProjectable>();
        // Set before the object wakes, because the icon is created then and is read below without
        // any frame in between.
        p->color = c.gradient;
        place->SetActive(true);
        auto* image = map->IconOf(p)->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NEAR(image->color.r, c.expected.r, 1e-5);
        EXPECT_NEAR(image->color.g, c.expected.g, 1e-5);
        EXPECT_NEAR(image->color.b, c.expected.b, 1e-5);
        EXPECT_NEAR(image->color.a, c.expected.a, 1e-5);
        engine::DestroyImmediate(place);
    }
}

TEST_F(MapTest, ThePictureIsTheSceneSeenFromAbove) {
    // Sprites are stored by name, so a picture left from earlier could be reused in place of one
    // drawn from this scene.
    engine::Sprites::Clear();
    // A street (grey slab) across the city, a building on it, water in a corner, and a parked
    // car that must not be painted.
    auto box = [&](const char* name, Vector3 at, Vector3 size, engine::Color c,
                   const char* layer = nullptr) {
        engine::GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Cube, name);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(size);
        go->GetComponent<engine::MeshRenderer>()->material()->SetColor(c);
        if (layer) go->SetLayer(engine::LayerMask::NameToLayer(layer));
        return go;
    };
    const engine::Color asphalt(0.3f, 0.3f, 0.3f, 1), walls(0.8f, 0.6f, 0.4f, 1), red(1, 0, 0, 1);
    // Covers z from 400 to 600 along the whole width, with its top at y = 0.1.
    box("Street", {500, 0, 500}, {1000, 0.2f, 200}, asphalt);
    // Covers x from 200 to 300 and z from 450 to 550, and stands on the ground: 20 high with its
    // centre at 10.
    box("Building", {250, 10, 500}, {100, 20, 100}, walls, "Building");
    // Given the wall colour on purpose: if it turns out blue, the layer decided that and not the
    // material.
    box("Lake", {900, 0.1f, 900}, {100, 0.2f, 100}, walls, "Water");
    engine::GameObject* car = box("Car", {750, 1, 500}, {2, 2, 4}, red);
    // Matched by type name; the same kind of box without this component would be painted, as the
    // street and building are.
    struct Rigidbody : engine::Component {
        std::string TypeName() const override { return "Rigidbody"; }
    };
    car->AddComponent<Rigidbody>();

    // Named before Open, because the picture is drawn and stored when the map wakes.
    map->mapSprite = "test_map";
    Open();
    const engine::Sprite* picture = engine::Sprites::Find("test_map");
    ASSERT_NE(picture, nullptr);
    // Takes world metres to a pixel: at x = 250 the sample is a quarter of the way across the
    // picture, whatever its size.
    auto at = [&](float x, float z) {
        return picture->GetPixel(int(x / 1000 * picture->width), int(z / 1000 * picture->height));
    };
    EXPECT_EQ(at(600, 500), at(100, 500));  // the street, either side of the building
    EXPECT_NEAR(at(600, 500).r, 0.3f, 0.01f);
    engine::Color building = at(250, 500);
    EXPECT_NE(building, at(600, 500));  // the building sits on the street, darker than its walls
    EXPECT_LT(building.r, walls.r);
    EXPECT_GT(at(900, 900).b, at(900, 900).r);  // water is blue whatever its material
    EXPECT_NE(at(100, 100), at(600, 500));      // off the street: the map's ground
    // The car stands on the street at x = 750, so the street's grey there, and not red, shows that
    // it was left out.
    EXPECT_NEAR(at(750, 500).r, 0.3f, 0.01f);   // no car on the picture

    // The icons the images tint: white inside, see-through around.
    for (const char* icon : {"map_player", "map_car"}) {
        const engine::Sprite* sprite = engine::Sprites::Find(icon);
        ASSERT_NE(sprite, nullptr) << icon;
        EXPECT_EQ(sprite->GetPixel(32, 30), engine::Color::white()) << icon;
        EXPECT_EQ(sprite->GetPixel(0, 0).a, 0) << icon;
    }
    // The arrow points up: wide at the bottom, narrow at the top.
    const engine::Sprite* arrow = engine::Sprites::Find("map_player");
    // Counts the fully white pixels in one row. Row 0 is the bottom, so row 20 lies below row 50
    // and has to be the wider one.
    auto whiteIn = [&](int y) {
        int n = 0;
        for (int x = 0; x < arrow->width; ++x) n += arrow->GetPixel(x, y) == engine::Color::white();
        return n;
    };
    EXPECT_GT(whiteIn(20), whiteIn(50));

    // The second map of the scene reuses it; a scene loaded again draws it afresh.
    std::uint64_t version = picture->version;
    EXPECT_TRUE(MapPicture::EnsureStored("test_map", {0, 0, 0}, {1000, 0, 1000}, panel));
    EXPECT_EQ(engine::Sprites::Find("test_map")->version, version);
    // The last argument ties the picture to an object of the scene. While the panel lives the
    // stored picture is reused; once it is destroyed, the next call draws again.
    engine::DestroyImmediate(panel);
    EXPECT_TRUE(MapPicture::EnsureStored("test_map", {0, 0, 0}, {1000, 0, 1000}, Make("Other")));
    EXPECT_NE(engine::Sprites::Find("test_map")->version, version);
    // Corners that span nothing draw nothing.
    EXPECT_FALSE(MapPicture::EnsureStored("flat", {0, 0, 0}, {0, 0, 1000}, nullptr));
    // Leaves no stored sprites behind for the tests that follow.
    engine::Sprites::Clear();
}

// Needs no map at all, only a group and its key, so it runs on the bare fixture. The steps build
// on each other: shown, hiding, hiding cancelled, then two situations in which the key must be
// ignored.
TEST_F(PanelsTest, TheMapKeyOpensAndClosesItsPanel) {
    engine::GameObject* screen = Make("Map Screen");
    auto* group = screen->AddComponent<GUIGroup>();
    screen->SetActive(false);
    auto* key = Make("Map Canvas")->AddComponent<GUIGroupKey>();
    key->group = group;
    auto press = [] {
        // One frame per press, so each injected key press is handled once before the checks.
        engine::Input::InjectKeyPress("M");
        Frames(1);
    };
    press();
    EXPECT_TRUE(group->IsShown());
    Frames(10);
    press();
    EXPECT_TRUE(group->IsHiding());
    press();  // pressed again while fading out: back it comes
    EXPECT_FALSE(group->IsHiding());
    // 0.2 s later the screen is still active, so the hide that was cancelled did not switch it off
    // after all.
    Frames(10);
    EXPECT_TRUE(screen->activeSelf());
    engine::Time::SetTimeScale(0);  // paused: the key does nothing
    press();
    EXPECT_FALSE(group->IsHiding());
    engine::Time::SetTimeScale(1);
    auto* field = Make("Chat")->AddComponent<engine::InputField>();
    field->ActivateInputField();  // typing an "m" into a text field neither
    press();
    EXPECT_FALSE(group->IsHiding());
    field->DeactivateInputField();
    // The key works again, so the two refusals above came from the pause and the text field, not
    // from a key that had stopped working.
    press();
    EXPECT_TRUE(group->IsHiding());
}

}  // namespace
}  // namespace game::test
