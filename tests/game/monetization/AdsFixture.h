#pragma once
// A fresh world with the ads settings in code (no asset on disk) and a fixed clock.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "game/core/GameTimer.h"
#include "game/monetization/AdsManagerV2.h"
#include "game/monetization/AdsSettings.h"

namespace ads_test {

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        engine::Clock::SetFixed(engine::Clock::FromUnixSeconds(1.9e9));
        game::GameTimer::ResetCache();
        game::AdsManagerV2::ResetForTests();
        game::AdsSettingsV2::Reset();
        game::AdsSettingsV2::forceFailure = false;
        settings = &game::AdsSettingsV2::Instance();
        settings->delayBetweenAds = 60;
        settings->loggingEnabled = true;
    }
    void TearDown() override {
        game::AdsManagerV2::ResetForTests();
        engine::World::Reset();
        game::AdsSettingsV2::Reset();
        game::AdsSettingsV2::forceFailure = false;
        engine::Clock::UseRealClock();
    }
    // Runs game time in 0.02 s frames.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i)
            engine::World::Get().Tick(0.02f);
    }
    game::AdsManagerV2* Manager() {
        game::AdsManagerV2* m = game::AdsManagerV2::CreateManager();
        Run(0.02);  // Start runs before the first update
        return m;
    }

    game::AdsSettingsV2* settings = nullptr;
    engine::LogCapture log;
};

}  // namespace ads_test
