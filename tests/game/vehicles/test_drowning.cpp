// Drowning: the countdown under water, surfacing, the one drowned event and the fade, and what
// does not count (a parked car, a collider switched off inside).
#include "engine/audio/AudioListener.h"
#include "engine/ui/Graphic.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/Drowning.h"
#include "game/vehicles/VehiclesFixture.h"

namespace game::test {
namespace {

// Builds the water with one under-water and one surface volume, the air display and a player with
// two colliders. Tests call the trigger handlers directly instead of moving bodies through
// physics, then let frames run the countdown.
class DrowningTest : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        // The volume is global to the process and drowning fades it to 0, so it is set to full
        // here and again in TearDown.
        engine::AudioListener::SetVolume(1);
        // The lambda captures this fixture, so TearDown removes it with the same key, the
        // fixture's address and tag 1. Left in place, it would be called on a destroyed object.
        GlobalEvents::onPlayerDrowned.Add(engine::DelegateKey::Tag(this, 1), [this] { ++drowned; });
        auto* water = engine::GameObject::Create("Water");
        // Water and HUD are built inactive, so their components wake only once layers, panels and
        // volumes are in place.
        water->SetActive(false);
        controller = water->AddComponent<DrowningController>();
        // The masks hold one bit per layer, not the index: layer 8 would give 256.
        controller->playerLayer.value = 1 << Layer("Player");
        controller->carLayer.value = 1 << Layer("Car");
        auto* screen = engine::GameObject::Create("Drowned Screen");
        screen->AddComponent<GUIGroup>()->fade = false;
        controller->drownedUI.Reset(screen->GetComponent<GUIGroup>());
        under = Volume(water, DrowningTrigger::Type::UnderWater);
        surface = Volume(water, DrowningTrigger::Type::Surface);

        auto* hud = engine::GameObject::Create("Drowning HUD");
        hud->SetActive(false);
        auto* panel = engine::GameObject::Create("Air", hud->transform());
        // AirShown reads activeSelf right after a trigger call, so the panel has to switch without
        // a fade.
        panel->AddComponent<GUIGroup>()->fade = false;
        ui = hud->AddComponent<DrowningUI>();
        ui->ui.Reset(panel->GetComponent<GUIGroup>());
        ui->timerText.Reset(panel->AddComponent<engine::Text>());
        ui->drowningImage.Reset(
            engine::GameObject::Create("Fill", panel->transform())->AddComponent<engine::Image>());
        water->SetActive(true);
        hud->SetActive(true);
        // Body and head are separate colliders on the Player layer, so a test can leave the body
        // under water while the head touches the surface.
        walker = engine::GameObject::Create("Player");
        walker->SetLayer(Layer("Player"));
        body = walker->AddComponent<engine::CapsuleCollider>();
        head = engine::GameObject::Create("Head", walker->transform());
        head->SetLayer(Layer("Player"));
        headCollider = head->AddComponent<engine::SphereCollider>();
    }
    void TearDown() override {
        // Done before the base tear-down resets the world, so nothing raised from then on reaches
        // the counter.
        GlobalEvents::onPlayerDrowned.Remove(engine::DelegateKey::Tag(this, 1));
        VehiclesTest::TearDown();
        engine::AudioListener::SetVolume(1);
    }
    // The volume is not handed a controller; it hangs as a child under the object that carries
    // one.
    static DrowningTrigger* Volume(engine::GameObject* water, DrowningTrigger::Type type) {
        auto* go = engine::GameObject::Create(
            type == DrowningTrigger::Type::Surface ? "Surface" : "Under", water->transform());
        go->AddComponent<engine::BoxCollider>();
        auto* t = go->AddComponent<DrowningTrigger>();
        t->type = type;
        return t;
    }
    std::string TimerText() const { return ui->timerText->text; }
    bool AirShown() const { return ui->ui->gameObject()->activeSelf(); }

    DrowningController* controller = nullptr;
    DrowningTrigger *under = nullptr, *surface = nullptr;
    DrowningUI* ui = nullptr;
    engine::GameObject *walker = nullptr, *head = nullptr;
    engine::Collider *body = nullptr, *headCollider = nullptr;
    int drowned = 0;
};

// At 0.02 s a frame the reads come after 0.02, 2.52, 4.92 and 5.12 s under water. That is why the
// text shows 5.0 and then 2.5, nothing has happened at the third read, and the event has been
// raised by the fourth.
TEST_F(DrowningTest, FiveSecondsUnderWaterDrownOnceAndTheSoundFades) {
    under->OnTriggerEnter(*body);
    under->OnTriggerEnter(*headCollider);  // a second collider of his changes nothing
    EXPECT_TRUE(controller->IsPlayerDrowning());
    EXPECT_TRUE(AirShown());
    Frames(1);
    EXPECT_EQ(TimerText(), "5.0");
    Seconds(2.5f);
    EXPECT_EQ(TimerText(), "2.5");
    EXPECT_NEAR(ui->drowningImage->fill(), 0.5f, 0.02f);
    Seconds(2.4f);
    EXPECT_EQ(drowned, 0);
    Seconds(0.2f);
    EXPECT_EQ(drowned, 1);
    EXPECT_TRUE(controller->IsPlayerDrowned);
    EXPECT_TRUE(controller->drownedUI->gameObject()->activeSelf());
    controller->SetPlayerDrowned();  // a second call raises nothing
    // Leaving and diving again after drowning, for longer than a full countdown, must not raise
    // the event a second time.
    under->OnTriggerExit(*body);
    under->OnTriggerEnter(*body);
    Seconds(6);
    EXPECT_EQ(drowned, 1);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);  // faded and held at silence
    // Switching the controller off gives the sound back; otherwise the silence would outlive the
    // scene.
    controller->gameObject()->SetActive(false);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(DrowningTest, TouchingTheSurfaceStopsTheCountdown) {
    under->OnTriggerEnter(*body);
    // The body is still inside the under-water volume. Touching the surface with one collider
    // outweighs that.
    surface->OnTriggerEnter(*headCollider);
    EXPECT_FALSE(controller->IsPlayerDrowning());
    Seconds(6);
    EXPECT_EQ(drowned, 0);
    EXPECT_FALSE(AirShown());
}

TEST_F(DrowningTest, SurfacingResetsTheCountdown) {
    under->OnTriggerEnter(*body);
    // 245 frames make 4.9 s, one tenth short of drowning, so a timer that was only paused would
    // run out soon after the next dive.
    Seconds(4.9f);
    surface->OnTriggerEnter(*headCollider);
    EXPECT_EQ(controller->DrowningTimer, 0.0f);
    Seconds(1);
    // The body never left the under-water volume, so leaving the surface is enough to start the
    // countdown.
    surface->OnTriggerExit(*headCollider);  // dives again: a full five seconds
    Frames(1);
    EXPECT_EQ(TimerText(), "5.0");
    // With the single frame above this makes 4.82 s of the new dive, and the 0.3 s below brings it
    // to 5.12.
    Seconds(4.8f);
    EXPECT_EQ(drowned, 0);
    Seconds(0.3f);
    EXPECT_EQ(drowned, 1);
}

// The car is on a watched layer but counts only with the player in it; the fish's layer is in
// neither mask. Six seconds would be enough to drown.
TEST_F(DrowningTest, ACarWhileThePlayerIsOnFootAndStrangersChangeNothing) {
    auto* car = engine::GameObject::Create("Parked Car");
    car->SetLayer(Layer("Car"));
    auto* carBody = car->AddComponent<engine::BoxCollider>();
    auto* fish = engine::GameObject::Create("Fish");
    fish->SetLayer(Layer("Default"));
    auto* fishBody = fish->AddComponent<engine::BoxCollider>();
    under->OnTriggerEnter(*carBody);
    under->OnTriggerEnter(*fishBody);
    Seconds(6);
    EXPECT_FALSE(controller->IsPlayerUnderWater);
    EXPECT_EQ(drowned, 0);
    EXPECT_FALSE(AirShown());
}

TEST_F(DrowningTest, EachVolumeKeepsItsOwnColliders) {
    // Two overlapping under-water volumes: leaving one while still in the other is not surfacing.
    DrowningTrigger* second = Volume(controller->gameObject(), DrowningTrigger::Type::UnderWater);
    under->OnTriggerEnter(*body);
    second->OnTriggerEnter(*body);
    Seconds(2);
    // The second volume still holds the body. Had this exit reset the timer, only 3.1 s would have
    // passed at the end instead of 5.1.
    under->OnTriggerExit(*body);
    EXPECT_TRUE(controller->IsPlayerUnderWater);
    Seconds(3.1f);
    EXPECT_EQ(drowned, 1) << "the countdown ran on";
}

TEST_F(DrowningTest, AColliderSwitchedOffInsideNoLongerCounts) {
    under->OnTriggerEnter(*body);
    Seconds(2);
    walker->SetActive(false);  // no exit is sent
    // The volume has to notice by itself that a collider it holds was switched off, and gets one
    // tick to do so. If the player still counted, 2 s and 4 s would pass the limit of five.
    Frames(1);
    EXPECT_FALSE(controller->IsPlayerUnderWater);
    Seconds(4);
    EXPECT_EQ(drowned, 0);
}

}  // namespace
}  // namespace game::test
