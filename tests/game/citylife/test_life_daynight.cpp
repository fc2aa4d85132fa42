// The sun's height drives the light, the ambient and the night signal; the signal fires once at
// start and once per crossing of the threshold; street lamps follow it; flares fade with distance.
#include <cmath>

#include "LifeFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "game/citylife/RandomLooks.h"
#include "game/citylife/StreetLights.h"
#include "game/citylife/Sun.h"

namespace game::test {
namespace {

using engine::Vector3;

// Puts a sun at chosen heights, steps frames and reads the light, the ambient and the night
// signals. Each signal is appended to a list, so tests compare the whole sequence and would notice
// an extra one. The height is set before the first frame, because that is when the starting signal
// goes out; a skySpeed of 0 then holds the sun where it was put. The lamp tests further down use
// their own fixture and check how flares answer to distance, view and the signal.
class DayNight : public LifeTest {
protected:
    Sun* MakeSun() {
        auto* go = engine::GameObject::Create("Sun");
        light = go->AddComponent<engine::Light>();
        light->type = engine::LightType::Directional;
        auto* sun = go->AddComponent<Sun>();
        // Added before any frame has run, so the starting signal is recorded too.
        sun->onLightsStateChanged.AddListener([this](bool on) { signals.push_back(on); });
        return sun;
    }
    // Points the sun so that its forward direction against straight down is d.
    static void SetHeight(Sun* sun, float d) {
        // The height is the sine of the pitch, so the arcsine turns it back into an angle: 0.5
        // gives 30° and 1 gives 90°, straight down. The clamp keeps the arcsine from returning NaN
        // just outside -1 to 1.
        float pitch = std::asin(engine::Mathf::Clamp(d, -1.0f, 1.0f)) * 180.0f / engine::Mathf::PI;
        sun->transform()->SetEulerAngles({pitch, 0, 0});
    }
    engine::Light* light = nullptr;
    std::vector<bool> signals;
};

TEST_F(DayNight, SunHeightGivesIntensityAndDayFactor) {
    Sun* sun = MakeSun();
    sun->skySpeed = 0;
    // The day factor is (d + 0.2) / 1.2, clamped at 0, and the intensity is 3 times that. For d =
    // 0.4 it is 0.6 / 1.2 = 0.5, which gives an intensity of 1.5.
    struct Case {
        float d, intensity, t;
    } cases[] = {{1.0f, 3.0f, 1.0f}, {0.4f, 1.5f, 0.5f}, {-0.2f, 0.0f, 0.0f}, {-0.9f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SetHeight(sun, c.d);
        Frames(1);
        EXPECT_NEAR(sun->Height(), c.d, 1e-4f);
        EXPECT_NEAR(light->intensity, c.intensity, 1e-3f) << "d = " << c.d;
        EXPECT_NEAR(sun->dayFactor, c.t, 1e-3f) << "d = " << c.d;
        EXPECT_NEAR(engine::RenderSettings::ambientIntensity, c.t, 1e-3f) << "d = " << c.d;
    }
}

TEST_F(DayNight, DayAndNightHalfTurnsTakeTheirDurations) {
    Sun* sun = MakeSun();
    SetHeight(sun, 1.0f);  // noon: the day speed
    // The rotation speeds are read only after a frame has run.
    Frames(1);
    EXPECT_FLOAT_EQ(sun->dayRotateSpeed.x, -3.0f);    // 180° in 60 s
    EXPECT_FLOAT_EQ(sun->nightRotateSpeed.x, -6.0f);  // 180° in 30 s
    const Vector3 before = sun->transform()->forward();
    Seconds(1);
    EXPECT_NEAR(Vector3::Angle(before, sun->transform()->forward()), 3.0f, 0.1f);
    // Only the height changes here, and that alone selects which of the two speeds turns the sun.
    SetHeight(sun, -1.0f);  // midnight: the night speed
    Frames(1);
    const Vector3 night = sun->transform()->forward();
    Seconds(1);
    EXPECT_NEAR(Vector3::Angle(night, sun->transform()->forward()), 6.0f, 0.15f);
}

TEST_F(DayNight, LightsSignalOffAtStartThenOncePerCrossing) {
    Sun* sun = MakeSun();
    sun->skySpeed = 0;
    SetHeight(sun, 1.0f);
    Frames(3);
    // Three frames of steady day give one signal, not one for each frame.
    ASSERT_EQ(signals, std::vector<bool>{false});
    // t = (d + 0.2) / 1.2: below 0.3 means d below 0.16.
    for (float d : {0.5f, 0.2f, 0.15f, 0.0f, -0.5f}) {
        SetHeight(sun, d);
        Frames(2);
    }
    EXPECT_EQ(signals, (std::vector<bool>{false, true}));
    EXPECT_TRUE(sun->IsLightsEnabled);
    // 0.159 gives t = 0.2992 and 0.161 gives 0.3008, so the way back switches at the same
    // threshold as the way down.
    for (float d : {-0.1f, 0.159f, 0.161f, 0.8f}) {
        SetHeight(sun, d);
        Frames(2);
    }
    EXPECT_EQ(signals, (std::vector<bool>{false, true, false}));
}

TEST_F(DayNight, TurningSunCrossesIntoNightAndBack) {
    Sun* sun = MakeSun();
    // Half turns of 6 s and 3 s make a full turn in 9 s; the remaining half second is too short
    // for a fourth signal.
    sun->dayDuration = 6;
    sun->nightDuration = 3;
    SetHeight(sun, 0.5f);
    Seconds(9.5f);  // a little more than one full turn
    EXPECT_EQ(signals, (std::vector<bool>{false, true, false}));
}

TEST_F(DayNight, NoRangeBelowTheTopGivesNumbersNotNaN) {
    Sun* sun = MakeSun();
    sun->skySpeed = 0;
    // The range runs from this point up to 1, so its width is now 0 and dividing by it would not
    // give a usable number.
    sun->minPoint = 1;
    sun->minAmbientPoint = 1;
    // 180° in 0 s would be an endless speed, which could turn the sun's direction into NaN even
    // while it is held still.
    sun->dayDuration = 0;
    SetHeight(sun, 0.3f);
    Frames(2);
    EXPECT_EQ(light->intensity, 0.0f);
    EXPECT_EQ(sun->dayFactor, 0.0f);
    EXPECT_FALSE(std::isnan(sun->transform()->forward().x));
}

TEST_F(DayNight, EmissiveLampHeadsGlowByTheGradient) {
    auto* head = engine::GameObject::Create("Head");
    head->AddComponent<engine::MeshFilter>();
    head->AddComponent<engine::MeshRenderer>();
    head->AddComponent<EmitRenderer>();
    Sun* sun = MakeSun();
    sun->skySpeed = 0;
    // The gradient is read at the day factor: d = -0.5 clamps to 0 and takes the warm key, and d =
    // 1 gives 1 and takes black.
    sun->emissionGradient.keys = {{0, engine::Color{1, 0.9f, 0.6f, 1}},
                                  {1, engine::Color::black()}};
    SetHeight(sun, -0.5f);
    Frames(2);
    auto m = head->GetComponent<EmitRenderer>()->material();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetColor("_EmissionColor"), (engine::Color{1, 0.9f, 0.6f, 1}));
    SetHeight(sun, 1.0f);
    Frames(2);
    // Read through the material fetched earlier, so the glow has to change on that same material
    // and not on a replacement.
    EXPECT_EQ(m->GetColor("_EmissionColor"), engine::Color::black());
}

class Flares : public LifeTest {
protected:
    StreetLightFlare* Lamp(engine::Transform* parent, Vector3 at) {
        auto* head = engine::GameObject::Create("Head", parent);
        head->transform()->SetPosition(at);
        // The flare hangs under its head, so moving the head carries it along. A null parent
        // leaves the head at the top of the scene.
        auto* go = engine::GameObject::Create("Flare", head->transform());
        go->AddComponent<engine::LensFlare>();
        go->AddComponent<engine::Light>();
        return go->AddComponent<StreetLightFlare>();
    }
};

TEST_F(Flares, BrightnessFadesWithDistanceToTheCamera) {
    MakeCamera();
    auto* f = Lamp(nullptr, {0, 0, 100});
    // The camera is at the origin and the fade reaches 200 m: 1 - 100 / 200 = 0.5, and 250 m is
    // clamped to 0.
    struct Case {
        float z, brightness;
    } cases[] = {{0, 1.0f}, {100, 0.5f}, {200, 0.0f}, {250, 0.0f}};
    auto* flare = f->GetComponent<engine::LensFlare>();
    for (const Case& c : cases) {
        f->transform()->parent()->SetPosition({0, 0, c.z});
        f->Refresh();
        EXPECT_NEAR(flare->brightness, c.brightness, 1e-5f) << c.z << " m";
    }
    // The lamp still stands 250 m away from the last case, so it is not at the camera.
    f->maxDistance = 0;  // no fade range: dark unless at the camera, never NaN
    f->Refresh();
    EXPECT_EQ(flare->brightness, 0.0f);
}

TEST_F(Flares, RefreshBeforeAnyCameraChangesNothing) {
    auto* f = Lamp(nullptr, {0, 0, 100});
    auto* flare = f->GetComponent<engine::LensFlare>();
    // A value that no fade has set, so finding it unchanged shows that nothing was written without
    // a camera.
    flare->brightness = 0.7f;
    f->Refresh();
    EXPECT_EQ(flare->brightness, 0.7f);
    Frames(2);
    EXPECT_EQ(flare->brightness, 0.7f);
}

TEST_F(Flares, ControllerSwitchesItsLampsWithTheSunSignal) {
    MakeCamera();
    auto* group = engine::GameObject::Create("Lamps");
    auto* controller = group->AddComponent<StreetLightsController>();
    std::vector<StreetLightFlare*> lamps = {Lamp(group->transform(), {0, 0, 10}),
                                            Lamp(group->transform(), {5, 0, 10})};
    auto* sunObject = engine::GameObject::Create("Sun");
    auto* sun = sunObject->AddComponent<Sun>();
    sun->skySpeed = 0;
    // The lamps learn of night only through this link; the controller is not asked to look at the
    // sun itself.
    sun->onLightsStateChanged.AddListener([controller](bool on) { controller->SetLightsOn(on); });
    // A pitch of 60° is a height of about 0.87, far above the 0.16 where night begins.
    sunObject->transform()->SetEulerAngles({60, 0, 0});
    Frames(2);  // day: the start signal switched them off
    for (auto* l : lamps) EXPECT_FALSE(l->gameObject()->activeSelf());
    sunObject->transform()->SetEulerAngles({-60, 0, 0});  // well below the horizon
    Frames(2);
    for (auto* l : lamps) {
        EXPECT_TRUE(l->gameObject()->activeSelf());
        EXPECT_TRUE(l->GetComponent<engine::Light>()->gameObject()->activeInHierarchy());
    }
    // With faders off, even a call to switch on leaves the flare objects inactive.
    controller->enableFaders = false;  // lights on, but no faders wanted
    controller->SwitchLights(true);
    for (auto* l : lamps) EXPECT_FALSE(l->gameObject()->activeSelf());
}

// Lamps on a controller sleep: by day no lamp renderer is watched (none is culled per frame);
// at night only the lamps in view show a flare, and those fade as the camera moves.
TEST_F(Flares, LampsAreWatchedOnlyAtNightAndOnlyTheOnesInViewShine) {
    engine::Camera* camera = MakeCamera();  // at the origin, looking north
    auto* group = engine::GameObject::Create("Lamps");
    auto* controller = group->AddComponent<StreetLightsController>();
    // Pairs the renderer whose visibility is watched with the flare it controls. The heads are
    // cubes here because a head without a renderer has nothing to watch.
    struct Lamp {
        engine::Renderer* head;
        StreetLightFlare* flare;
    };
    auto lamp = [&](Vector3 at) {
        engine::GameObject* head = engine::CreatePrimitive(engine::PrimitiveType::Cube, "Head");
        head->transform()->SetParent(group->transform());
        head->transform()->SetPosition(at);
        auto* go = engine::GameObject::Create("Flare", head->transform());
        go->AddComponent<engine::LensFlare>();
        go->AddComponent<engine::Light>();
        return Lamp{head->GetComponent<engine::Renderer>(), go->AddComponent<StreetLightFlare>()};
    };
    Lamp ahead = lamp({0, 0, 50}), behind = lamp({0, 0, -50});
    auto& renders = engine::RenderSystem::Get();

    controller->SetLightsOn(false);  // day
    Frames(2);
    // By day the whole flare object is inactive, and the head has no listeners left to report to.
    for (const Lamp& l : {ahead, behind}) {
        EXPECT_FALSE(l.flare->gameObject()->activeSelf());
        EXPECT_FALSE(l.head->HasVisibilityListeners());
    }
    EXPECT_EQ(renders.trackedCount(), 0u);

    controller->SetLightsOn(true);  // night
    Frames(3);
    // The lamp behind the camera is watched as well, since that is how it can light up once it
    // comes into view.
    EXPECT_EQ(renders.trackedCount(), 2u);
    EXPECT_EQ(controller->flaresInView(), 1u);
    EXPECT_TRUE(ahead.flare->enabled());
    EXPECT_TRUE(ahead.flare->flare->enabled());
    EXPECT_NEAR(ahead.flare->flare->brightness, 0.75f, 1e-4f);  // 50 m of 200
    // Out of view, the component and its lens flare are both disabled, while the object stays
    // active as part of the lit lamps.
    EXPECT_FALSE(behind.flare->enabled());
    EXPECT_FALSE(behind.flare->flare->enabled());
    EXPECT_TRUE(behind.flare->gameObject()->activeSelf()) << "lit, only out of view";

    // No new signal is sent: the move alone brings the second flare in and swaps the distances, 1
    // - 150 / 200 = 0.25 and 1 - 50 / 200 = 0.75.
    camera->transform()->SetPosition({0, 0, -100});  // both ahead now: 150 m and 50 m
    Frames(2);
    EXPECT_EQ(controller->flaresInView(), 2u);
    EXPECT_NEAR(ahead.flare->flare->brightness, 0.25f, 1e-4f);
    EXPECT_TRUE(behind.flare->flare->enabled());
    EXPECT_NEAR(behind.flare->flare->brightness, 0.75f, 1e-4f);

    controller->SetLightsOn(false);  // morning: nothing watched again
    Frames(2);
    EXPECT_EQ(renders.trackedCount(), 0u);
    // Both lamps were in view a moment ago, so the count has to be cleared by switching off and
    // not by a change of view.
    EXPECT_EQ(controller->flaresInView(), 0u);
    for (const Lamp& l : {ahead, behind}) EXPECT_FALSE(l.flare->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game::test
