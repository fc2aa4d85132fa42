// Nameplates on screen: a plate per other player's car, at the camera's screen point of its
// anchor, hidden behind the camera and beyond its reach, none for one's own car, and gone with
// the car.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/online/NameplateOverlay.h"
#include "game/online/NetworkNameplate.h"

using namespace game;
using engine::Vector3;

namespace {

// Builds a world with one camera and one overlay canvas on a screen of 800 by 600, so expected
// positions can be worked out by hand. The world is global, hence the reset before and after each
// test.
class Nameplates : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::UI::SetScreenSize({800, 600});
        auto* cameraObject = engine::GameObject::Create("Camera");
        camera = cameraObject->AddComponent<engine::Camera>();  // at the origin, looking along +z
        auto* canvasObject = engine::GameObject::Create("Nameplates Canvas");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1920, 1080};
        // A full match on height ignores the width; matching the width instead would scale by 800
        // / 1920 and break the height check below.
        canvas->matchWidthOrHeight = 1;  // 600 / 1080 screen pixels per unit
        overlay = canvasObject->AddComponent<NameplateOverlay>();
    }
    void TearDown() override { engine::World::Reset(); }

    // The holder returned is also the key by which PlateOf finds the car's plate.
    ProfileHolder* Car(const std::string& nickname, Vector3 at, bool mine = false) {
        auto* go = engine::GameObject::Create("Nameplate");
        go->transform()->SetPosition(at);
        auto* holder = go->AddComponent<ProfileHolder>();
        holder->Show(nickname, mine);
        return holder;
    }

    engine::Camera* camera = nullptr;
    NameplateOverlay* overlay = nullptr;
};

}  // namespace

TEST_F(Nameplates, APlateStandsOnTheCarsScreenPointWhileAheadAndNear) {
    ProfileHolder* bravo = Car("Bravo", {0, 0, 20});
    overlay->Place(camera);
    engine::GameObject* plate = overlay->PlateOf(bravo);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->activeSelf());
    EXPECT_EQ(plate->name(), "Plate Bravo");
    // Straight ahead: the middle of the screen, the plate's foot on that point.
    const engine::Rect r = plate->GetComponent<engine::RectTransform>()->GetWorldRect();
    // Half of 800 by 600 is (400, 300). The rect is centred across that point but starts at it
    // vertically, because the plate stands on its anchor.
    EXPECT_NEAR(r.center().x, 400, 1);
    EXPECT_NEAR(r.y, 300, 1);
    // 1.5 * 32 = 48 canvas units, and 48 * 600 / 1080 is about 26.7 pixels.
    EXPECT_NEAR(r.height, 1.5f * 32 * 600 / 1080.0f, 0.5f) << "32 units of a 1080-line canvas";

    // The distances 149 and 151 close in on the reach from both sides. At {300, 0, 20} the car is
    // ahead but 15 times as far sideways as forward, well outside the view.
    const struct {
        Vector3 at;
        bool shown;
        const char* why;
    } cases[] = {
        {{0, 0, -20}, false, "behind the camera"}, {{0, 0, 149}, true, "near enough"},
        {{0, 0, 151}, false, "beyond the reach"},  {{300, 0, 20}, false, "off the screen"},
        {{5, 2, 30}, true, "ahead, to one side"},
    };
    // The plate found earlier is used throughout: moving a car out of sight hides its plate but
    // does not destroy it, and the next case can show it again.
    for (const auto& c : cases) {
        bravo->transform()->SetPosition(c.at);
        overlay->Place(camera);
        EXPECT_EQ(plate->activeSelf(), c.shown) << c.why;
    }
    overlay->Place(nullptr);
    EXPECT_FALSE(plate->activeSelf()) << "no camera";
}

TEST_F(Nameplates, NoPlateForOnesOwnCarAndNoneLeftWhenACarGoes) {
    ProfileHolder* mine = Car("Alpha", {0, 0, 20}, true);
    ProfileHolder* bravo = Car("Bravo", {2, 0, 20});
    overlay->Place(camera);
    EXPECT_EQ(overlay->PlateOf(mine), nullptr);
    ASSERT_NE(overlay->PlateOf(bravo), nullptr);
    // Two cars but one child, so the own car did not leave a hidden plate behind either.
    EXPECT_EQ(overlay->transform()->childCount(), 1);

    engine::DestroyImmediate(bravo->gameObject());
    overlay->Place(camera);
    // The car is destroyed by now, so its pointer can serve only as a key to look up and must not
    // be followed.
    EXPECT_EQ(overlay->PlateOf(bravo), nullptr);
    EXPECT_EQ(overlay->transform()->childCount(), 0);
}
