// The settings panel: first launch, closing order, choices that survive a restart and reach
// the car and the walking player, and damaged stored values.
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "engine/runtime/Log.h"
#include "game/core/GlobalEvents.h"

namespace game::test {
namespace {

TEST_F(SettingsTest, FirstLaunchOpensTheWindowOnceAndClosingTellsInOrder) {
    // SetUp() has already launched once, but with the flag off, so this launch still counts as the
    // first to show the window.
    Restart(/*showInFirstLaunch=*/true);
    EXPECT_TRUE(p.window->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("settings_shown"), 1);

    std::vector<std::string> order;
    p.settings->onClose.AddListener([&] { order.push_back("onClose"); });
    // The event is static and the callback refers to a local list, so it is removed by the same
    // key before the test ends. Left in place, a later close would write to a list that is gone.
    GameSettings::onSettingsClosed.Add(engine::DelegateKey::Tag(this, 1),
                                       [&] { order.push_back("onSettingsClosed"); });
    p.settings->Hide();
    GameSettings::onSettingsClosed.Remove(engine::DelegateKey::Tag(this, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"onClose", "onSettingsClosed"}));
    EXPECT_FALSE(p.window->activeSelf());

    // The flag is on again, yet the stored settings_shown of 1 keeps the window shut.
    Restart(/*showInFirstLaunch=*/true);
    EXPECT_FALSE(p.window->activeSelf());
    EXPECT_EQ(GameSettings::Instance.Get(), p.settings);
    GameSettings::ShowSettings();
    EXPECT_TRUE(p.window->activeSelf());
}

TEST_F(SettingsTest, DefaultsReachTheControlsBeforeTheWindowIsEverOpened) {
    EXPECT_TRUE(GameSettings::DamageEnabled());
    EXPECT_FALSE(GameSettings::ManualTransmission());
    EXPECT_FALSE(GameSettings::InverseControl());
    EXPECT_TRUE(p.car->damage().useDamage);
    // Automatic reverse is the opposite of the manual transmission choice, so the default of no
    // manual gearbox turns it on.
    EXPECT_TRUE(engine::VehicleSettings::Get().automaticReverse);
    EXPECT_FLOAT_EQ(p.walker->AimSenstivity, SentsivitySettings::FPS_SENTS_DEF);
    EXPECT_FLOAT_EQ(engine::VehicleSettings::Get().tiltSensitivity,
                    SentsivitySettings::CAR_SENTS_DEF);
    EXPECT_EQ(ControlsTypeSettings::CurrentControlType(), ControlsTypeSettings::ARROWS);
}

TEST_F(SettingsTest, ChoicesSurviveARestartAndApplyToTheControls) {
    p.settings->Show();
    EXPECT_TRUE(p.damage->toggle->isOn);  // mirrors the stored default
    p.damage->toggle->SetIsOn(false);
    p.transmission->toggle->SetIsOn(true);
    p.inverse->toggle->SetIsOn(true);
    p.controlToggles[2]->SetIsOn(true);
    p.sensitivity->fpsLook->SetNormalizedValue(0.25f);
    // The slider's 0 to 1 maps onto 1.0 to 2.2: 0.25 gives 1.0 + 0.25 * 1.2 = 1.3, and 0.5 gives
    // 1.6.
    EXPECT_FLOAT_EQ(p.walker->AimSenstivity, 1.3f);
    // Having moved away first, this is a real change, so the 0.5 found after the restart was
    // written and is not just the default.
    p.sensitivity->fpsLook->SetNormalizedValue(0.5f);  // back to the middle
    p.sensitivity->carControls->SetNormalizedValue(1.0f);
    // Applied at once, before the window closes.
    EXPECT_FALSE(p.car->damage().useDamage);
    EXPECT_FALSE(engine::VehicleSettings::Get().automaticReverse);
    EXPECT_FLOAT_EQ(p.walker->AimSenstivity, 1.6f);
    EXPECT_FLOAT_EQ(engine::VehicleSettings::Get().buttonSensitivity, 1.6f);
    p.settings->Hide();

    // Everything below is read from new objects over the same file, and the vehicle settings were
    // reset on the way, so each value had to be stored and applied again.
    Restart();
    EXPECT_FALSE(GameSettings::DamageEnabled());
    EXPECT_TRUE(GameSettings::ManualTransmission());
    EXPECT_TRUE(GameSettings::InverseControl());
    EXPECT_EQ(ControlsTypeSettings::CurrentControlType(), ControlsTypeSettings::STEERING_WHEEL);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("player_look_sentsivity"), 0.5f);
    EXPECT_FALSE(p.car->damage().useDamage);
    EXPECT_FALSE(engine::VehicleSettings::Get().automaticReverse);
    EXPECT_FLOAT_EQ(p.walker->AimSenstivity, 1.6f);
    EXPECT_FLOAT_EQ(engine::VehicleSettings::Get().tiltSensitivity, 1.6f);
    EXPECT_FLOAT_EQ(engine::VehicleSettings::Get().buttonSensitivity, 1.6f);

    p.settings->Show();  // the controls mirror the stored choices
    EXPECT_FALSE(p.damage->toggle->isOn);
    EXPECT_TRUE(p.transmission->toggle->isOn);
    EXPECT_TRUE(p.controlToggles[2]->isOn);
    EXPECT_FLOAT_EQ(p.sensitivity->fpsLook->normalizedValue(), 0.5f);
    // This slider has a range of its own: normalized 1 is its maximum, a value of 10.
    EXPECT_FLOAT_EQ(p.sensitivity->carControls->value, 10.0f);

    // Automatic again: automatic reverse comes back, also for a car spawned later.
    p.transmission->toggle->SetIsOn(false);
    p.damage->toggle->SetIsOn(true);
    EXPECT_TRUE(engine::VehicleSettings::Get().automaticReverse);
    auto* spawned = GameObject::Create("Traffic Car")->AddComponent<engine::VehicleController>();
    // Set against the stored choice by hand, so the true below can only come from ApplyToCar().
    spawned->damage().useDamage = false;
    GameSettings::ApplyToCar(*spawned);
    EXPECT_TRUE(spawned->damage().useDamage);
}

// Each case puts a number in the store, loads a panel with a given count of toggles and checks
// which one is on and what is stored afterwards.
TEST_F(SettingsTest, ControlTypeIsKeptWithinItsToggles) {
    struct Case {
        int stored;
        int toggles;
        int on;       // toggle switched on; -1 none
        int stored2;  // stored afterwards
    };
    // Out of range goes to the nearest toggle and is written back: 7 of 3 becomes 2, -3 becomes 0,
    // and 2 of 2 becomes 1. With no toggles there is nothing to clamp to, so the stored 1 is left
    // as it is.
    const Case cases[] = {{7, 3, 2, 2}, {-3, 3, 0, 0}, {0, 3, 0, 0}, {2, 2, 1, 1}, {1, 0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", toggles " +
                     std::to_string(c.toggles));
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        {
            // The value is written while no panel exists and the store is closed again, so the
            // panel made by Launch() meets it as something left by an earlier run.
            ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
            engine::PlayerPrefs::SetInt("car_control_type", c.stored);
            engine::PlayerPrefs::Close();
        }
        Launch(false, c.toggles);
        p.settings->Show();
        // Checks every toggle, so a second one left on fails too. With on at -1 no index matches.
        for (int i = 0; i < c.toggles; ++i) EXPECT_EQ(p.controlToggles[i]->isOn, i == c.on) << i;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("car_control_type"), c.stored2);
        if (c.toggles > 0) {
            p.controlToggles[0]->SetIsOn(true);
            EXPECT_EQ(ControlsTypeSettings::CurrentControlType(), 0);
        }
    }
}

TEST_F(SettingsTest, QualityTogglesFollowAndSetTheLevel) {
    engine::QualitySettings::SetQualityLevel(
        static_cast<int>(engine::QualitySettings::levels().size()) - 1);
    std::vector<int> raised;
    // Subscribed before the window opens. If showing the current level on the toggles set it
    // again, the list would start with an extra entry and the comparison at the end would fail.
    GlobalEvents::onQualityLevelChanged.Add(engine::DelegateKey::Tag(this, 2),
                                            [&](int l) { raised.push_back(l); });
    p.settings->Show();
    EXPECT_TRUE(p.qualityToggles[2]->isOn);  // the level is above the last toggle
    p.qualityToggles[1]->SetIsOn(true);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    GraphicSettings::SetQualitySettings(
        99);  // out of range: the bus hears the level that took effect
    GlobalEvents::onQualityLevelChanged.Remove(engine::DelegateKey::Tag(this, 2));
    // Taken from the engine's list, so the expected level follows the number of levels there: 99
    // ends up as the last one.
    const int last = static_cast<int>(engine::QualitySettings::levels().size()) - 1;
    EXPECT_EQ(raised, (std::vector<int>{1, last}));
}

TEST_F(SettingsTest, DamagedStoredSensitivitiesReadAsDefaults) {
    struct Case {
        float stored;
        float look;
    };
    // NaN and infinity fall back to the default 1.6. Finite values are clamped to 0 to 1 first, so
    // 7 gives the top of the range, 2.2, and -1 the bottom, 1.0.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 1.6f},
                          {std::numeric_limits<float>::infinity(), 1.6f},
                          {7.0f, 2.2f},
                          {-1.0f, 1.0f}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetFloat("player_look_sentsivity", c.stored);
        // A new capture for each case hides the fixture's own, so a warning from an earlier case
        // cannot satisfy this one.
        engine::LogCapture log;
        Restart();
        EXPECT_FLOAT_EQ(p.walker->AimSenstivity, c.look) << c.stored;
        // Tested both ways: the warning must appear for NaN and infinity and must stay away for 7
        // and -1, which are clamped without a word.
        EXPECT_EQ(log.Contains("Stored sensitivity 'player_look_sentsivity' is not a finite number",
                               engine::LogLevel::Warning),
                  !std::isfinite(c.stored))
            << c.stored;
        // Opening the window copies the stored value to the slider, a second path by which a NaN
        // could get in.
        p.settings->Show();
        EXPECT_TRUE(std::isfinite(p.sensitivity->fpsLook->value));
    }
    // A text under a key that is read as a float gives the default too.
    engine::PlayerPrefs::SetString("player_look_sentsivity", "not a number");
    Restart();
    EXPECT_FLOAT_EQ(p.walker->AimSenstivity, 1.6f);
}

}  // namespace
}  // namespace game::test
