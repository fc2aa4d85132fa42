// Indicators, damage, settings and sound-source data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/vehicle/VehicleAudio.h"
#include "engine/vehicle/VehicleDamage.h"
#include "engine/vehicle/VehicleSettings.h"
#include "engine/vehicle/VehicleSignals.h"

using namespace engine;

// Steps the indicator timer by hand and records each change event, so both the lamp phase and the
// exact sequence of notifications can be checked.
TEST(VehicleSignals, IndicatorCodesTimerAndChangeEvent) {
    VehicleSignals s;
    std::vector<Indicators> seen;
    s.onIndicatorsChanged.Subscribe(nullptr, [&](Indicators v) { seen.push_back(v); });
    EXPECT_EQ(static_cast<int>(Indicators::Right), 1);
    EXPECT_EQ(static_cast<int>(Indicators::Left), 2);
    EXPECT_EQ(static_cast<int>(Indicators::All), 3);
    s.SetIndicators(Indicators::All);
    s.SetIndicators(Indicators::All);  // no change, no event
    EXPECT_TRUE(s.indicatorLampOn());
    for (int i = 0; i < 30; ++i) s.Update(0.02f);  // 0.6 s: second half of the cycle
    EXPECT_FALSE(s.indicatorLampOn());
    for (int i = 0; i < 20; ++i) s.Update(0.02f);  // wrapped
    // Fifty steps of 0.02 s make about one second, a full cycle, so the timer has started again.
    // It may keep up to one step of remainder, and 1e-4 allows for float rounding.
    EXPECT_LT(s.indicatorTimer(), 0.02f + 1e-4f);
    s.SetIndicators(static_cast<Indicators>(7));  // a bad code from a peer reads as off
    EXPECT_EQ(s.indicators(), Indicators::Off);
    // Subscribers get the cleaned value: the code 7 reaches them as Off, and the repeated All adds
    // no entry.
    EXPECT_EQ(seen, (std::vector<Indicators>{Indicators::All, Indicators::Off}));
}

TEST(VehicleDamage, ImpactsRaiseDamageAndRepairClearsIt) {
    VehicleDamage d;
    int repaired = 0;
    d.onRepaired.Subscribe(nullptr, [&] { ++repaired; });
    // An impact of 2 lies under the threshold of 3 and adds nothing. The next one gives (13 - 3) *
    // 0.1 = 1.
    EXPECT_EQ(d.ApplyImpact(2.0f, 3.0f, 0.1f), 0.0f);
    EXPECT_NEAR(d.ApplyImpact(13.0f, 3.0f, 0.1f), 1.0f, 1e-5f);
    EXPECT_FALSE(d.repaired());
    EXPECT_LT(d.powerFactor(), 1.0f);
    d.ApplyImpact(1e6f, 3.0f, 0.1f);
    // The huge impact would add about 100000, so the total has to be clamped at kMaxDamage.
    EXPECT_EQ(d.damage(), VehicleDamage::kMaxDamage);
    d.DamageRoutine();  // nothing asked
    EXPECT_EQ(repaired, 0);
    // Repair is a request flag that DamageRoutine acts on; the call before it, without the flag,
    // raised no event.
    d.repairNow = true;
    d.DamageRoutine();
    EXPECT_TRUE(d.repaired());
    EXPECT_EQ(repaired, 1);
    d.useDamage = false;
    // With damage switched on this impact would count (50 - 3) * 0.1 = 4.7.
    EXPECT_EQ(d.ApplyImpact(50.0f, 3.0f, 0.1f), 0.0f);
    EXPECT_EQ(d.ApplyImpact(std::nanf(""), 3.0f, 0.1f), 0.0f);
}

TEST(VehicleSettings, IsOneProcessWideObject) {
    VehicleSettings::Get().automaticReverse = false;
    VehicleSettings::Get().controllerType = ControllerType::Mobile;
    EXPECT_FALSE(VehicleSettings::Get().automaticReverse);
    // The object outlives the test, so without Reset the changed values would carry over into
    // later tests in the same process.
    VehicleSettings::Reset();
    EXPECT_TRUE(VehicleSettings::Get().automaticReverse);
    EXPECT_EQ(VehicleSettings::Get().controllerType, ControllerType::Keyboard);
    EXPECT_FALSE(VehicleSettings::Get().keepEnginesRunning);
}

TEST(VehicleAudio, SourcesFollowTheEngine) {
    VehicleAudio a;
    a.Create(true, "tick");
    ASSERT_NE(a.Find(AudioType::EngineLow), nullptr);
    ASSERT_NE(a.indicatorSource(), nullptr);
    EXPECT_EQ(a.indicatorSource()->maxDistance, 3.0f);
    EXPECT_FALSE(a.indicatorSource()->loop);
    // Two seconds at a high engine level, then two at a low one. Only the order of the two pitches
    // is compared, so the sound can be retuned without breaking the test.
    for (int i = 0; i < 100; ++i) a.Update(0.02f, true, 0.9f, 1.0f, true, false);
    float highPitch = a.Find(AudioType::EngineLow)->pitch;
    EXPECT_TRUE(a.Find(AudioType::Horn)->playing);
    for (int i = 0; i < 100; ++i) a.Update(0.02f, true, 0.1f, 0.0f, false, false);
    EXPECT_LT(a.Find(AudioType::EngineLow)->pitch, highPitch);
    a.Update(0.02f, false, 0.0f, 0.0f, false, false);
    EXPECT_FALSE(a.Find(AudioType::EngineLow)->playing);
    VehicleAudio none;
    none.Create(false, "");
    EXPECT_EQ(none.indicatorSource(), nullptr);
    none.PlayIndicatorTick();  // harmless without a source
}
