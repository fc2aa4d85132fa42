// Horn, siren and police blinker, the dashboard needles, the car radio's playlist in simulated
// time, the ship-horn zone and the car's thumbs (horn, hazard, radio).
#include <cmath>

#include "VehiclesFixture.h"
#include "engine/runtime/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/CarManager.h"
#include "game/vehicles/CarThumbs.h"
#include "game/vehicles/DashboardNeedle.h"
#include "game/vehicles/MusicPlayer.h"
#include "game/vehicles/PoliceBlinkerPickup.h"
#include "game/vehicles/ShipHornZone.h"
#include "game/vehicles/Siren.h"

namespace game::test {
namespace {

using Sound = VehiclesTest;

// Adds a source that does not start by itself, so when a test finds it playing, something in the
// test started it. The clip may be null: the radio and the ship horn bring their own.
engine::AudioSource* Source(engine::GameObject* go, engine::AudioClipPtr clip) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return s;
}

TEST_F(Sound, HornPlaysStopsAndHonksOnceAndIsHarmlessWithoutASource) {
    engine::GameObject* go = engine::GameObject::Create("Horn");
    engine::AudioSource* source = Source(go, engine::AudioClip::Find("horn"));
    auto* horn = go->AddComponent<Horn>();
    horn->Play();
    EXPECT_TRUE(source->isPlaying());
    horn->Stop();
    EXPECT_FALSE(source->isPlaying());
    // A one-shot is counted apart from the source's main playback, so isPlaying stays false while
    // the honk sounds.
    horn->PlayOnShot();
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    EXPECT_FALSE(source->isPlaying());

    // With no audio source to drive, all three calls must do nothing, and clip() must come back
    // empty.
    auto* silent = engine::GameObject::Create("No source")->AddComponent<Horn>();
    silent->Play();
    silent->PlayOnShot();
    silent->Stop();
    EXPECT_FALSE(silent->clip());
}

// Fixture with two horns on one car: the car's own, and one inside the siren's object. A lookup
// that takes the wrong horn is therefore noticed. The siren object also carries a blinker with
// three flares.
class SirenTest : public VehiclesTest {
protected:
    // A car with its own horn and a police siren (inactive until a pickup lends it).
    void SetUp() override {
        VehiclesTest::SetUp();
        car = engine::GameObject::Create("Car");
        AddController(car);
        engine::GameObject* hornObject = engine::GameObject::Create("Horn", car->transform());
        Source(hornObject, engine::AudioClip::Find("horn"));
        carHorn = hornObject->AddComponent<Horn>();
        sirenObject = engine::GameObject::Create("Siren", car->transform());
        // Deactivated before its components are added, so neither the siren nor the blinker starts
        // until a test activates the object.
        sirenObject->SetActive(false);
        siren = sirenObject->AddComponent<Siren>();
        siren->hornClip = engine::AudioClip::Find("siren");
        engine::GameObject* sound = engine::GameObject::Create("Sound", sirenObject->transform());
        sirenSource =
            sound->AddComponent<engine::AudioSource>();  // plays on awake, as authored by default
        sirenSource->clip = engine::AudioClip::Find("siren");
        // Looping keeps the clip from running out, so when the source is found silent the siren
        // has stopped it.
        sirenSource->loop = true;
        sound->AddComponent<Horn>();
        engine::GameObject* blinkerObject =
            engine::GameObject::Create("Blinker", sirenObject->transform());
        blinker = blinkerObject->AddComponent<PoliceBlinker>();
        for (int i = 0; i < 3; ++i)
            engine::GameObject::Create("Flare " + std::to_string(i), blinkerObject->transform())
                ->AddComponent<engine::LensFlare>();
    }
    // Returns the child indexes of the flares whose own object is active. It reads activeSelf, so
    // the answer does not depend on whether the siren object above them is active.
    std::vector<int> LitFlares() const {
        std::vector<int> lit;
        for (int i = 0; i < 3; ++i)
            if (blinker->transform()->GetChild(i)->gameObject()->activeSelf()) lit.push_back(i);
        return lit;
    }
    engine::GameObject* car = nullptr;
    engine::GameObject* sirenObject = nullptr;
    Horn* carHorn = nullptr;
    Siren* siren = nullptr;
    engine::AudioSource* sirenSource = nullptr;
    PoliceBlinker* blinker = nullptr;
};

TEST_F(SirenTest, CarRecordFindsTheCarsHornAndTheInactiveSiren) {
    CarManager::Car record(car);
    EXPECT_EQ(record.horn.Get(), carHorn);  // not the siren's own sound
    EXPECT_EQ(record.sirenComponent.Get(), siren);
    EXPECT_EQ(record.siren.Get(), sirenObject);
}

TEST_F(SirenTest, EnabledThroughItsObjectItStartsSilentUntilSwitchedOn) {
    // Activating the object would start the source by itself, since it plays on awake. The siren
    // has to hold it back, and the one-second wait shows that neither sound nor light comes on
    // late.
    sirenObject->SetActive(true);
    Seconds(1);
    EXPECT_FALSE(siren->Active);
    EXPECT_FALSE(sirenSource->isPlaying());
    EXPECT_FALSE(blinker->enabled());
    EXPECT_TRUE(LitFlares().empty());

    // This is the siren component's own switch, not the object's SetActive used above. Sound and
    // blinker both follow it.
    siren->SetActive(true);
    EXPECT_TRUE(sirenSource->isPlaying());
    EXPECT_TRUE(blinker->enabled());
    Frames(1);  // the loop waits a frame, then lights the first flare
    // Three flares take turns, one at a time, each for half a second.
    for (int turn = 0; turn < 6; ++turn) {
        // The two waits add up to the half second of one turn, so a flare is checked at the start
        // of its turn and again near the middle. Six turns go round twice: turn 3 is flare 0 again
        // and turn 5 is flare 2.
        EXPECT_EQ(LitFlares(), std::vector<int>{turn % 3}) << "turn " << turn;
        Seconds(0.24f);
        EXPECT_EQ(LitFlares(), std::vector<int>{turn % 3}) << "turn " << turn;
        Seconds(0.26f);
    }
    siren->SetActive(false);
    EXPECT_FALSE(sirenSource->isPlaying());
    EXPECT_TRUE(LitFlares().empty());

    siren->SetActive(true);
    sirenObject->SetActive(false);
    // The siren was on when its object was disabled. Coming back must not restore that: Active is
    // false and the source, despite playing on awake, stays silent.
    sirenObject->SetActive(true);  // re-enabled: inactive again
    EXPECT_FALSE(siren->Active);
    EXPECT_FALSE(sirenSource->isPlaying());
}

TEST_F(Sound, ABlinkerWithoutFlaresDoesNothing) {
    auto* blinker = engine::GameObject::Create("Bare")->AddComponent<PoliceBlinker>();
    Seconds(2);
    // Disabling and enabling starts the blinker a second time. Both the first run and the restart
    // get time to step through an empty flare list.
    blinker->SetEnabled(false);
    blinker->SetEnabled(true);
    Seconds(1);
    EXPECT_TRUE(blinker->blinkFlares.empty());
}

TEST_F(Sound, PoliceBlinkerPickupIsCollectedOnceByAMatchingLayer) {
    engine::GameObject* item = engine::GameObject::Create("Police blinker");
    item->AddComponent<engine::SphereCollider>();
    auto* pickup = item->AddComponent<PoliceBlinkerPickup>();
    // The mask has one bit per layer, so 1 << 3 accepts layer 3 alone. The walker starts on layer
    // 0, whose bit is not set, and is ignored until its layer changes.
    pickup->mask = engine::LayerMask{1 << 3};
    int picked = 0;
    PoliceBlinkerPickup::onPickedUp.Subscribe(item, [&](PoliceBlinkerPickup* p) {
        EXPECT_EQ(p, pickup);
        ++picked;
    });
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    auto* walkerCollider = walker->AddComponent<engine::SphereCollider>();
    pickup->OnTriggerEnter(*walkerCollider);  // layer 0 does not collect
    EXPECT_EQ(picked, 0);
    walker->SetLayer(3);
    pickup->OnTriggerEnter(*walkerCollider);
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(item->activeSelf());
    // The event is static and the handler refers to locals of this test, so it has to be removed
    // before they go out of scope.
    PoliceBlinkerPickup::onPickedUp.Clear();
}

TEST_F(Sound, DashboardNeedlesFollowTheCarOnlyUnderPlayerControl) {
    engine::GameObject* carObject = engine::GameObject::Create("Car");
    FakeChassis* body = nullptr;
    engine::VehicleController* car = AddController(carObject, &body);
    engine::GameObject* dash = engine::GameObject::Create("Dashboard", carObject->transform());
    auto* dashboard = dash->AddComponent<Dashboard>();
    dashboard->speed.transform.Reset(
        engine::GameObject::Create("Needle", dash->transform())->transform());
    dashboard->speed.text.Reset(
        engine::GameObject::Create("Text", dash->transform())->AddComponent<engine::Text>());
    dashboard->speed.maxAngle = 200;
    // With a top speed of 200 and a sweep of 200 degrees, one km/h is one degree: 100 km/h must
    // put the needle at 100.
    car->SetTopSpeed(200);
    body->vel = {0, 0, 100.0f / 3.6f};  // 100 km/h
    Frames(2);
    EXPECT_NEAR(dashboard->speed.transform->localEulerAngles().z, 100.0f, 0.5f);
    EXPECT_EQ(dashboard->speed.text->text, std::to_string(static_cast<int>(car->speed())));

    car->canControl = false;  // parked: the needle rests
    // The body's speed is halved while the player has no control. A needle that still followed the
    // car would drop to 50.
    body->vel = {0, 0, 50.0f / 3.6f};
    Frames(2);
    EXPECT_NEAR(dashboard->speed.transform->localEulerAngles().z, 100.0f, 0.5f);

    car->canControl = true;
    // The angle is speed as a share of top speed, and the car is still moving, so dividing by 0
    // would give infinity. The test first requires a finite angle and then the start of the sweep.
    car->SetTopSpeed(0);  // no top speed: the needle reads the start of its sweep
    Frames(2);
    const float angle = dashboard->speed.transform->localEulerAngles().z;
    EXPECT_TRUE(std::isfinite(angle));
    EXPECT_NEAR(angle, 0.0f, 0.5f);
}

// Fixture with a two-clip radio. The clips are silent and last 1 s and 2 s, so one round takes 3 s
// and the clip that should be playing follows from the simulated time. Each music event's on or
// off flag is recorded in order.
class Radio : public VehiclesTest {
protected:
    void SetUp() override {
        VehiclesTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Radio");
        source = Source(go, nullptr);
        player = go->AddComponent<MusicPlayer>();
        player->playlist = {engine::AudioClip::Silence("one", 1.0f),
                            engine::AudioClip::Silence("two", 2.0f)};
        GlobalEvents::onCarMusic.Add(engine::DelegateKey::Tag(this, 1),
                                     [this](MusicPlayer*, bool on) { events.push_back(on); });
    }
    void TearDown() override {
        // Removed under the same key it was added with, because the handler writes to this
        // fixture's list.
        GlobalEvents::onCarMusic.Remove(engine::DelegateKey::Tag(this, 1));
        VehiclesTest::TearDown();
    }
    // Gives the name of the clip being heard, or "-" when the source is stopped, paused or has no
    // clip, so one comparison checks both the clip and the playback.
    std::string Playing() const {
        return source->isPlaying() && source->clip ? source->clip->name() : "-";
    }
    engine::AudioSource* source = nullptr;
    MusicPlayer* player = nullptr;
    std::vector<bool> events;
};

// Timeline: "one" from 0 to 1 s, "two" from 1 to 3 s, then "one" again. The samples fall inside
// these stretches, away from the changes.
TEST_F(Radio, PlaylistAdvancesAsClipsEndAndWraps) {
    // An index of -1 means no clip has been chosen yet, so the first Play steps on to index 0.
    EXPECT_EQ(player->index, -1);
    EXPECT_TRUE(source->bypassListenerEffects);
    player->Play();
    Frames(1);
    EXPECT_EQ(Playing(), "one");
    Seconds(0.5f);
    EXPECT_EQ(Playing(), "one");
    EXPECT_NEAR(player->playingTime, 0.5f, 0.05f);
    Seconds(1.0f);  // t = 1.5
    EXPECT_EQ(Playing(), "two");
    EXPECT_EQ(player->index, 1);
    Seconds(1.3f);  // t = 2.8: the second clip plays out in full
    EXPECT_EQ(Playing(), "two");
    Seconds(0.5f);  // t = 3.3
    EXPECT_EQ(Playing(), "one");
    EXPECT_EQ(player->index, 0);
}

TEST_F(Radio, PausingHoldsThePlaceAndPlayingResumesIt) {
    player->Play();
    Seconds(1.5f);  // half a second into "two"
    ASSERT_EQ(Playing(), "two");
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    Seconds(5);  // nothing moves on while paused
    EXPECT_EQ(player->index, 1);
    EXPECT_FALSE(player->IsPlaying());
    const float at = source->time();
    EXPECT_NEAR(at, 0.5f, 0.05f);
    player->Play();  // resumes: the rest of "two", then "one"
    EXPECT_NEAR(source->time(), at, 1e-4f);
    // Half a second of "two" was heard before the pause, which leaves 1.5 s. After 1.3 s it is
    // still playing, and after 1.7 s "one" has taken over. A restart from the beginning would
    // still be on "two" then.
    Seconds(1.3f);
    EXPECT_EQ(Playing(), "two");
    Seconds(0.4f);
    EXPECT_EQ(Playing(), "one");
    // Started (the first clip plays at once, so it is announced as playing), paused, resumed.
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
}

TEST_F(Radio, InteractingTogglesPlayAndPause) {
    player->Interact();
    Frames(2);
    EXPECT_TRUE(player->IsPlaying());
    player->Interact();
    Frames(2);
    EXPECT_FALSE(player->IsPlaying());
    // Three seconds is longer than either clip, so a change still scheduled from before the pause
    // would have shown itself by now.
    Seconds(3);
    EXPECT_FALSE(player->IsPlaying());  // a pause cancels the next clip
}

TEST_F(Radio, ShufflePicksAnotherClipAndRepeatsASingleOne) {
    // A fixed seed makes the shuffled order the same on each run.
    engine::Random::InitState(7);
    player->randomize = true;
    player->playlist.push_back(engine::AudioClip::Silence("three", 1.0f));
    player->Play();
    std::vector<int> order;
    for (int frame = 0; frame < 50 * 12; ++frame) {
        Frames(1);
        // An entry is added only when the index changes, so the length counts clip changes. The 2
        // s clip cannot follow itself, so two clips in a row last 3 s at most, and twelve seconds
        // at 50 frames each have room for the seven entries required.
        if (order.empty() || order.back() != player->index) order.push_back(player->index);
    }
    EXPECT_GE(order.size(), 7u);
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_NE(order[i], order[i - 1]);  // never the same twice

    // Clears the paused clip as well as the list, so that Play starts afresh instead of resuming
    // an old one. With a single clip there is no other to choose, and shuffling must repeat it
    // rather than stop or search on.
    player->Pause();
    player->source->Stop();
    player->source->clip = nullptr;
    player->playlist = {engine::AudioClip::Silence("only", 1.0f)};
    player->index = 0;
    player->Play();
    Frames(1);
    EXPECT_EQ(Playing(), "only");
    Seconds(1.5f);
    EXPECT_EQ(Playing(), "only");
    EXPECT_EQ(player->index, 0);
}

TEST_F(Sound, ShipHornSoundsWhenAShipEntersOrLeavesTheZone) {
    engine::GameObject* zoneObject = engine::GameObject::Create("Harbour");
    zoneObject->AddComponent<engine::BoxCollider>();
    auto* zone = zoneObject->AddComponent<ShipHornZone>();
    zone->mask = engine::LayerMask{1 << 4};
    engine::GameObject* ship = engine::GameObject::Create("Ship");
    // The collider is on a child of the ship and the horn hangs below that child. The zone judges
    // the layer of the collider that enters, so the test changes the hull's layer and leaves the
    // ship's alone.
    auto* hull =
        engine::GameObject::Create("Hull", ship->transform())->AddComponent<engine::BoxCollider>();
    engine::GameObject* hornObject = engine::GameObject::Create("Horn", hull->transform());
    engine::AudioSource* audio = Source(hornObject, nullptr);
    hornObject->AddComponent<ShipHorn>()->clip = engine::AudioClip::Find("horn");
    zone->OnTriggerEnter(*hull);  // the hull is not on a ship layer yet
    EXPECT_EQ(audio->oneShotsPlaying(), 0);
    hull->gameObject()->SetLayer(4);
    zone->OnTriggerEnter(*hull);
    zone->OnTriggerExit(*hull);
    // One sound for entering and one for leaving. The first entry, made on the wrong layer, adds
    // nothing.
    EXPECT_EQ(audio->oneShotsPlaying(), 2);
}

// A toggle button as the canvas would create it for a toggle thumb.
engine::GameObject* ToggleButton() {
    engine::GameObject* go = engine::GameObject::Create("Toggle button");
    go->AddComponent<engine::Toggle>();
    go->AddComponent<InteractiveThumbToggle>();
    return go;
}

TEST_F(Sound, HazardThumbMirrorsTheIndicatorsWithoutFightingThem) {
    engine::GameObject* carObject = engine::GameObject::Create("Car");
    engine::VehicleController* car = AddController(carObject);
    auto* thumb = engine::GameObject::Create("Hazard", carObject->transform())
                      ->AddComponent<EmergencyThumb>();
    // The thumb sits on a child object and has to find the controller on the car above it by
    // itself.
    ASSERT_EQ(thumb->car.Get(), car);
    engine::GameObject* button = ToggleButton();
    thumb->OnThumbCreated(button);
    engine::Toggle* control = button->GetComponent<engine::Toggle>();
    control->SetIsOn(true);
    EXPECT_EQ(car->indicators(), engine::Indicators::All);
    // Right is not hazard, so the control must go off. If that change ran the same path as a
    // press, it would set the indicators to Off and cancel the turn signal just chosen.
    car->SetIndicators(engine::Indicators::Right);
    EXPECT_FALSE(control->isOn);
    EXPECT_EQ(car->indicators(), engine::Indicators::Right);  // the mirror did not switch it off
    car->SetIndicators(engine::Indicators::All);
    EXPECT_TRUE(control->isOn);
    control->SetIsOn(false);
    EXPECT_EQ(car->indicators(), engine::Indicators::Off);
}

TEST_F(Sound, HornThumbHonksOnceAndAnnouncesTheCar) {
    engine::GameObject* carObject = engine::GameObject::Create("Car");
    engine::VehicleController* car = AddController(carObject);
    engine::GameObject* hornObject = engine::GameObject::Create("Horn", carObject->transform());
    engine::AudioSource* audio = Source(hornObject, engine::AudioClip::Find("horn"));
    hornObject->AddComponent<Horn>();
    auto* thumb =
        engine::GameObject::Create("Horn thumb", carObject->transform())->AddComponent<HornThumb>();
    std::vector<engine::VehicleController*> honked;
    GlobalEvents::onCarHorn.Add(engine::DelegateKey::Tag(this, 2),
                                [&](engine::VehicleController* c) { honked.push_back(c); });
    // One press must do two things: play a single one-shot on the car's horn and raise the global
    // event once with this car's controller.
    thumb->OnInteract();
    GlobalEvents::onCarHorn.Remove(engine::DelegateKey::Tag(this, 2));
    EXPECT_EQ(audio->oneShotsPlaying(), 1);
    EXPECT_EQ(honked, std::vector<engine::VehicleController*>{car});
}

TEST_F(Radio, MusicThumbTogglesTheRadioButNeverWhenItOnlyResynchronises) {
    auto* thumb = engine::GameObject::Create("Radio thumb")->AddComponent<InteractiveMusicThumb>();
    thumb->attachedObject.Reset(player);
    player->Play();
    Frames(2);
    ASSERT_TRUE(player->IsPlaying());
    engine::GameObject* button = ToggleButton();
    // The new button starts off while the radio is already playing, so creating it turns the
    // toggle on. If that counted as a press it would toggle the radio and pause it; the frames
    // that follow give such a pause time to show.
    thumb->OnThumbCreated(button);  // mirrors "playing" through the value-change path
    Frames(2);
    engine::Toggle* control = button->GetComponent<engine::Toggle>();
    EXPECT_TRUE(control->isOn);
    EXPECT_TRUE(player->IsPlaying());
    control->SetIsOn(false);  // the player's press
    Frames(2);
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace game::test
