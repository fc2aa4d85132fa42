#pragma once
// Each test starts with a fresh World, an empty memory-only preference store, the shipped data
// (or a scratch data root), the settings asset read again, a chosen device language and the
// log captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "game/localization/LocalizationSettings.h"
#include "game/localization/SystemLanguage.h"

namespace game::test {

inline std::filesystem::path ShippedData() {
    return std::filesystem::path(CD_SOURCE_DIR) / "data";
}

class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::World::Get().SetActiveScene(engine::World::Get().CreateScene("Test", 0));
        engine::PlayerPrefs::Close();
        engine::SceneManager::Get().SetDataRoot(ShippedData());
        LocalizationSettings::SetSettings(std::nullopt);
        DeviceLanguage::SetOverride(SystemLanguage::English);
    }
    void TearDown() override {
        engine::World::Reset();
        engine::PlayerPrefs::Close();
        engine::SceneManager::Get().SetDataRoot(ShippedData());
        LocalizationSettings::SetSettings(std::nullopt);
        DeviceLanguage::SetOverride(std::nullopt);
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
    }

    // A scratch data root with the shipped settings asset and the given English/Data.xml.
    std::filesystem::path ScratchData(const std::string& englishXml) {
        scratch_ = std::filesystem::temp_directory_path() /
                   ("cd_loc_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_ / "localization" / "English");
        std::filesystem::copy_file(ShippedData() / "localization" / "Settings.json",
                                   scratch_ / "localization" / "Settings.json");
        std::ofstream(scratch_ / "localization" / "English" / "Data.xml") << englishXml;
        engine::SceneManager::Get().SetDataRoot(scratch_);
        LocalizationSettings::SetSettings(std::nullopt);
        return scratch_;
    }

    static std::string StoredLanguage() {
        return engine::PlayerPrefs::GetString(LocalizationSettings::kLanguageKey);
    }

    engine::LogCapture log;

private:
    std::filesystem::path scratch_;
};

}  // namespace game::test
