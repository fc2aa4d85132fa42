#pragma once
// Each test starts from an empty memory-only process store, with the log captured.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::Close(); }
    void TearDown() override { engine::PlayerPrefs::Close(); }

    static std::string Stored(const std::string& key) {
        return engine::PlayerPrefs::GetString(key);
    }
    static void Store(const std::string& key, const std::string& text) {
        engine::PlayerPrefs::SetString(key, text);
    }

    engine::LogCapture log;
};
