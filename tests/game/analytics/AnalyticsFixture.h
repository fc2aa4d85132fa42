/*
 * Isolates each analytics test from process-wide state and from files of other runs. A test
 * derives from the fixture, causes events and compares Lines() with strings built by Line(). Exact
 * comparison works because the clock stands still, which gives every line the same time. SetUp has
 * to run before any event is sent, since it points the service at the scratch directory.
 */
#pragma once
// A fresh world, an empty save, a fixed clock and the analytics service writing into a scratch
// directory; Lines() reads back what was sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/World.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/GameServicesClient.h"
#include "game/core/GameTimer.h"
#include "game/monetization/AdsSettings.h"

namespace analytics_test {

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        // 2030-03-17T17:46:40Z
        engine::Clock::SetFixed(engine::Clock::FromUnixSeconds(1.9e9));
        game::GameTimer::ResetCache();
        game::AdsSettingsV2::Reset();
        game::GameServicesClient::Get().Reset();
        // Process id and test name keep tests that run in parallel out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("cd-analytics-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game::AnalyticsService::Get().Reset();
        game::AnalyticsService::Get().SetDirectory(dir);
    }
    void TearDown() override {
        // The world goes first, so its components are gone before the services they use are reset.
        engine::World::Reset();
        game::AnalyticsService::Get().Reset();
        game::GameServicesClient::Get().Reset();
        game::AdsSettingsV2::Reset();
        engine::Clock::UseRealClock();
        std::filesystem::remove_all(dir);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // If nothing was sent and no file exists, the stream fails to open and the result is
        // empty.
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The argument continues the object after the time field and must bring its own closing brace.
    static std::string Line(const std::string& rest) {
        return R"({"time":"2030-03-17T17:46:40.000Z",)" + rest;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::World::Get().Tick(0.02f);
    }

    std::filesystem::path dir;
};

}  // namespace analytics_test
