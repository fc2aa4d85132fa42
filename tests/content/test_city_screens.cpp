// The city's screens as a player uses them: the in-car indicator, hazard and brake controls
// light the current car's lamps through the game controller, and the settings window and the
// pause menu open and close by their buttons.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/ContentFixture.h"
#include "engine/input/Input.h"
#include "engine/runtime/Scene.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/core/GamePause.h"
#include "game/core/GlobalEvents.h"
#include "game/settings/GameSettings.h"
#include "game/vehicles/CarLights.h"
#include "game/vehicles/GameController.h"

namespace content {
namespace {

using engine::GameObject;

// Runs the real city scene with the player in his car, then drives it as a player would: UI
// buttons are pressed by path, axes are injected and the world is ticked. LoadCityInCar comes
// first in each test, because Car and Lamp reach the car through the game controller it brings up.
// Sample then plays time forward and records how bright each lamp got, so tests can judge blinking
// as well as steady light. The settings listeners, injected brake and time scale are shared by the
// whole process, so they are put back around each test.
class CityScreens : public ContentTest {
protected:
    // A world reset frees a game controller without its OnDestroy, which leaves its settings
    // listener behind; start each test with no stale listener.
    void SetUp() override {
        ContentTest::SetUp();
        game::GameSettings::onSettingsClosed.Clear();
    }
    void TearDown() override {
        game::GameSettings::onSettingsClosed.Clear();
        engine::Input::ClearInjectedAxis("brake");
        // The pause test sets the scale to 0, and a failed ASSERT there returns before Resume is
        // pressed; without this the next test could start frozen.
        engine::Time::SetTimeScale(1);
        ContentTest::TearDown();
    }

    // The city with the player already sitting in his car, settled on its wheels.
    engine::Scene* LoadCityInCar() {
        // Set before the load, so the scene comes up with the player seated and no walk to the car
        // has to be played.
        game::GameController::SetPlayerInCarSaved(true);
        std::string error;
        engine::Scene* city = LoadCity(error);
        // ASSERT macros need a void function, so a failed load is recorded here and reported as
        // null; each test then stops on its own ASSERT.
        EXPECT_NE(city, nullptr) << error;
        if (!city) return nullptr;
        Seconds(0.5f);
        auto* gc = game::GameController::Instance();
        EXPECT_TRUE(gc && gc->IsPlayerInCar && gc->CurrentCar.valid());
        return city;
    }

    // Checks neither the controller nor the car, so call it only after LoadCityInCar has
    // succeeded.
    GameObject* Car() { return game::GameController::Instance()->CurrentCar.gameObject.Get(); }

    // Looks under the car's "Lights" child by exact name. A missing lamp object is recorded as a
    // failure and gives null.
    game::CarLightBase* Lamp(const std::string& name) {
        engine::Transform* t = Car()->transform()->Find("Lights/" + name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject()->GetComponent<game::CarLightGeneric>() : nullptr;
    }

    // The lowest and highest intensity of each named lamp over `seconds` of play.
    std::map<std::string, std::pair<float, float>> Sample(const std::vector<std::string>& names,
                                                          float seconds) {
        std::map<std::string, std::pair<float, float>> range;
        // The range starts inside out, so the first reading replaces both ends. A lamp that is
        // never found keeps 1e9 and -1e9, which would pass a "stays dark" check, but Lamp has then
        // already failed the test.
        for (const auto& n : names) range[n] = {1e9f, -1e9f};
        // Frames last 0.02 s, so 1 second is 50 ticks and 0.3 seconds is 15. Lamps are read after
        // each tick, when that frame's update has run.
        for (int frame = 0; frame < static_cast<int>(seconds * 50); ++frame) {
            engine::World::Get().Tick(0.02f);
            for (const auto& n : names)
                if (game::CarLightBase* lamp = Lamp(n)) {
                    range[n].first = std::min(range[n].first, lamp->LightIntencity);
                    range[n].second = std::max(range[n].second, lamp->LightIntencity);
                }
        }
        return range;
    }
};

// The names must match the lamp objects under the car's "Lights" child, as Lamp builds its path
// from them.
const std::vector<std::string> kIndicators = {"Indicator FL", "Indicator RL", "Indicator FR",
                                              "Indicator RR"};

TEST_F(CityScreens, EveryLampOfTheCarsHasItsKind) {
    ASSERT_NE(LoadCityInCar(), nullptr);
    const std::pair<const char*, game::CarLightType> lamps[] = {
        {"Head Light L", game::CarLightType::HeadLight},
        {"Head Light R", game::CarLightType::HeadLight},
        {"Brake Light L", game::CarLightType::BrakeLight},
        {"Brake Light R", game::CarLightType::BrakeLight},
        {"Reverse Light L", game::CarLightType::ReverseLight},
        {"Reverse Light R", game::CarLightType::ReverseLight},
        {"Indicator FL", game::CarLightType::Indicator},
        {"Indicator FR", game::CarLightType::Indicator},
        {"Indicator RL", game::CarLightType::Indicator},
        {"Indicator RR", game::CarLightType::Indicator}};
    for (const auto& [name, type] : lamps) {
        game::CarLightBase* lamp = Lamp(name);
        ASSERT_NE(lamp, nullptr) << name;
        EXPECT_EQ(lamp->lightType, type) << name;
        // The lamp must point at the very car being driven, not merely at some controller.
        EXPECT_EQ(lamp->carController.Get(),
                  game::GameController::Instance()->CurrentCar.controller.Get())
            << name;
    }
    EXPECT_TRUE(game::GameController::Instance()->CurrentCar.horn);
}

TEST_F(CityScreens, IndicatorTogglesBlinkTheirSideAndHazardBlinksAll) {
    ASSERT_NE(LoadCityInCar(), nullptr);
    // Dark before any toggle.
    for (auto& [name, r] : Sample(kIndicators, 1.0f)) EXPECT_LT(r.second, 0.05f) << name;

    // The text after << is evaluated only when the assertion fails, so the second press, made to
    // get the reason, never happens on a good run.
    ASSERT_TRUE(engine::UI::Press("Car Canvas/Left Indicator"))
        << engine::UI::Press("Car Canvas/Left Indicator").reason;
    // A full second takes in both the lit and the dark half wherever in the blink the sampling
    // starts, so minimum and maximum together prove blinking; a steady lamp would fail one of the
    // two limits.
    auto left = Sample(kIndicators, 1.0f);
    for (const char* name : {"Indicator FL", "Indicator RL"}) {
        EXPECT_GT(left[name].second, 0.9f) << name;  // on in one half of the second
        EXPECT_LT(left[name].first, 0.1f) << name;   // off in the other
    }
    for (const char* name : {"Indicator FR", "Indicator RR"})
        EXPECT_LT(left[name].second, 0.05f) << name;

    // Ends the left signal first; otherwise the left lamps could still be blinking from their own
    // toggle and hide a hazard button that lights only the right side.
    ASSERT_TRUE(engine::UI::Press("Car Canvas/Left Indicator"));  // off again
    ASSERT_TRUE(engine::UI::Press("Car Canvas/Hazard"));
    // Keeps the changeover from left signal to hazard out of the measured range.
    Seconds(0.2f);
    for (auto& [name, r] : Sample(kIndicators, 1.0f)) {
        EXPECT_GT(r.second, 0.9f) << name;
        EXPECT_LT(r.first, 0.1f) << name;
    }
}

TEST_F(CityScreens, ABrakeInputLightsTheBrakeLamps) {
    ASSERT_NE(LoadCityInCar(), nullptr);
    const std::vector<std::string> brakes = {"Brake Light L", "Brake Light R"};
    for (auto& [name, r] : Sample(brakes, 0.3f)) EXPECT_LT(r.second, 0.05f) << name;
    engine::Input::InjectAxis("brake", 1.0f);
    // Called only to run 15 frames; the range is dropped. Its minimum would include frames from
    // before the lamps had reached full light, so the value at the end is checked instead.
    Sample(brakes, 0.3f);
    for (const auto& name : brakes) EXPECT_GT(Lamp(name)->LightIntencity, 0.9f) << name;
    // An injected axis holds its value until cleared; this is the player letting go of the pedal.
    engine::Input::ClearInjectedAxis("brake");
    Sample(brakes, 0.3f);
    for (const auto& name : brakes) EXPECT_LT(Lamp(name)->LightIntencity, 0.05f) << name;
}

TEST_F(CityScreens, SettingsOpenFromBothScreensAndCloseByTheirButton) {
    engine::Scene* city = LoadCityInCar();
    ASSERT_NE(city, nullptr);
    GameObject* window = city->FindByPath("Settings Canvas/Window");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->activeSelf());
    int closed = 0;
    // The key names this one listener, so Remove below takes off just that one. The listener holds
    // a reference to the local counter and must not outlive the test; if an ASSERT returns early,
    // TearDown's Clear drops it.
    const auto key = engine::DelegateKey::Tag(this, 1);
    game::GameSettings::onSettingsClosed.Add(key, [&closed] { ++closed; });

    ASSERT_TRUE(engine::UI::Press("Car Canvas/Settings Button"));
    Seconds(0.1f);
    EXPECT_TRUE(window->activeInHierarchy());
    // Manual gearbox switched on in the window reaches the cars when it closes.
    ASSERT_TRUE(engine::UI::Press("Settings Canvas/Window/Transmission"));
    ASSERT_TRUE(engine::UI::Press("Settings Canvas/Window/Close Button"));
    Seconds(0.1f);
    EXPECT_FALSE(window->activeSelf());
    // Exactly one call: opening the window must not raise the event, and closing must not raise it
    // twice.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(game::GameSettings::ManualTransmission());
    // The saved setting and the engine's vehicle settings are separate; this checks that the
    // change got through to the second.
    EXPECT_FALSE(engine::VehicleSettings::Get().automaticReverse);

    // On foot the walking screen has its own settings button.
    game::GlobalEvents::OnPlayerInCarStateChanged(
        false, game::GameController::Instance()->CurrentCar.enterExit.Get());
    Seconds(0.5f);
    ASSERT_TRUE(engine::UI::Press("FPS Canvas/Settings Button"))
        << engine::UI::Press("FPS Canvas/Settings Button").reason;
    Seconds(0.1f);
    // The same window object as before, now opened from the other canvas.
    EXPECT_TRUE(window->activeInHierarchy());
    game::GameSettings::onSettingsClosed.Remove(key);
}

TEST_F(CityScreens, PauseFreezesTimeUntilResume) {
    engine::Scene* city = LoadCityInCar();
    ASSERT_NE(city, nullptr);
    GameObject* screen = city->FindByPath("Pause Canvas/Pause Screen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->activeSelf());

    ASSERT_TRUE(engine::UI::Press("Pause Canvas/Pause Button"));
    EXPECT_TRUE(game::GamePause::Paused);
    // Checked before any tick: the press itself must stop time, not a later frame.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // A tick still runs frame updates at time scale 0, and the pause screen gets one before it is
    // checked.
    engine::World::Get().Tick(0.02f);
    EXPECT_TRUE(screen->activeInHierarchy());
    ASSERT_NE(city->FindByPath("Pause Canvas/Pause Screen/Restart Button"), nullptr);

    ASSERT_TRUE(engine::UI::Press("Pause Canvas/Pause Screen/Resume Button"));
    EXPECT_FALSE(game::GamePause::Paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    engine::World::Get().Tick(0.02f);
    EXPECT_FALSE(screen->activeSelf());
}

}  // namespace
}  // namespace content
