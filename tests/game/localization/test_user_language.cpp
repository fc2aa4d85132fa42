// The player's language: device language from the locale, the first start, stored values that
// are garbled, and keeping the choice across a restart.
#include <filesystem>

#include "LocalizationFixture.h"
#include "game/localization/LocalizationManager.h"

namespace game::test {
namespace {

TEST(DeviceLanguage, FromLocaleNames) {
    // The encoding and modifier after the language are ignored, and so is letter case ("DE_de").
    // The region decides between the two Chinese variants. The C and POSIX locales, an empty name
    // and an unknown code give Unknown.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"es_ES", SystemLanguage::Spanish},
        {"es_MX.utf8@euro", SystemLanguage::Spanish},
        {"en_GB.UTF-8", SystemLanguage::English},
        {"pt_BR", SystemLanguage::Portuguese},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"nb_NO", SystemLanguage::Norwegian},
        {"fr", SystemLanguage::French},
        {"DE_de", SystemLanguage::German},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(LanguageFromLocale(locale), language) << locale;
}

TEST(DeviceLanguage, EnvironmentPrecedenceAndOverride) {
    // An override beats the environment, so one left by an earlier test would hide the variables
    // set below.
    DeviceLanguage::SetOverride(std::nullopt);
    ::setenv("LANG", "es_ES.UTF-8", 1);
    ::setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    ::unsetenv("LC_ALL");
    // LC_MESSAGES wins over LANG. LC_ALL is unset first, because it would win over both.
    EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::German);
    ::unsetenv("LC_MESSAGES");
    // With LC_MESSAGES gone, LANG is the last source left.
    EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::Spanish);
    ::setenv("LC_ALL", "fr_FR", 1);
    EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::French);
    // LC_ALL still says French here, so a German answer can come only from the override.
    DeviceLanguage::SetOverride(SystemLanguage::German);
    EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::German);
    // The override and the variables belong to the whole process, so they are cleared for the
    // tests that run later.
    DeviceLanguage::SetOverride(std::nullopt);
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
}

TEST(SystemLanguageNames, ParseOnlyExactNames) {
    // Round trip over the full table: a name written to the store must parse back to the same
    // language.
    for (const auto& [name, language] : AllLanguages()) {
        EXPECT_EQ(LanguageName(language), name);
        EXPECT_EQ(ParseLanguage(name), language);
    }
    // Near misses in case, surrounding or inner spaces, a trailing newline, and numbers. They must
    // give no value, which callers can tell apart from a language.
    for (const char* garbled : {"german", "GERMAN", " German", "German ", "15", "-1", "", "Ger man",
                                "English\n", "Klingon"})
        EXPECT_EQ(ParseLanguage(garbled), std::nullopt) << garbled;
}

using UserLanguage = LocalizationFixture;

TEST_F(UserLanguage, FirstStartStoresTheDeviceLanguageWhenOffered) {
    const std::pair<SystemLanguage, SystemLanguage> cases[] = {
        {SystemLanguage::German, SystemLanguage::German},
        {SystemLanguage::Spanish, SystemLanguage::Spanish},
        {SystemLanguage::English, SystemLanguage::English},
        {SystemLanguage::Japanese, SystemLanguage::English},  // not offered: the default
        {SystemLanguage::Unknown, SystemLanguage::English},
    };
    for (const auto& [device, expected] : cases) {
        // Emptying the store turns each case into a first start; otherwise the language stored by
        // the previous case would be returned.
        engine::PlayerPrefs::DeleteAll();
        DeviceLanguage::SetOverride(device);
        EXPECT_EQ(LocalizationSettings::UserLanguage(), expected) << LanguageName(device);
        // The choice is stored as the language's name, and the default is stored too when the
        // device language is not offered.
        EXPECT_EQ(StoredLanguage(), LanguageName(expected));
        // Later starts keep the stored language whatever the device says.
        DeviceLanguage::SetOverride(SystemLanguage::Spanish);
        // For the German case the device now says Spanish, yet German must come back from the
        // store.
        EXPECT_EQ(LocalizationSettings::UserLanguage(), expected);
    }
}

TEST_F(UserLanguage, GarbledStoredLanguageFallsBackAsOnAFreshStart) {
    // German differs from the default, English, so the checks below show that the device language
    // is asked again rather than the default taken.
    DeviceLanguage::SetOverride(SystemLanguage::German);
    // "French" is a valid name but not an offered language, so parsing alone is not enough to
    // accept a stored value.
    for (const char* stored : {"german", "Deutsch", "15", "", " Spanish", "Klingon", "French"}) {
        // Without this, a warning from an earlier round could satisfy the log check of a later
        // one.
        log.Clear();
        engine::PlayerPrefs::SetString(LocalizationSettings::kLanguageKey, stored);
        EXPECT_EQ(LocalizationSettings::UserLanguage(), SystemLanguage::German) << stored;
        // The bad value is replaced in the store, not just passed over for this call.
        EXPECT_EQ(StoredLanguage(), "German");
        EXPECT_TRUE(log.Contains("stored language '" + std::string(stored) + "'",
                                 engine::LogLevel::Warning))
            << stored;
    }
    // A value of another kind under the key reads as empty text: chosen again too.
    engine::PlayerPrefs::SetInt(LocalizationSettings::kLanguageKey, 3);
    EXPECT_EQ(LocalizationSettings::UserLanguage(), SystemLanguage::German);
    EXPECT_EQ(StoredLanguage(), "German");
}

TEST_F(UserLanguage, SettingStoresAndTellsListenersAndSurvivesARestart) {
    // The process id keeps test runs that go on at the same time out of each other's store, and
    // the folder is removed first in case an earlier run stopped halfway.
    auto dir =
        std::filesystem::temp_directory_path() / ("cd_loc_prefs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
    // Nothing is stored yet, so this is a first start. It gives English, which makes Spanish below
    // a real change.
    EXPECT_EQ(LocalizationSettings::UserLanguage(), SystemLanguage::English);

    std::vector<SystemLanguage> heard;
    // The callback refers to the local `heard`, so it must be unsubscribed before the test
    // returns.
    auto id = LocalizationManager::onLanguageChanged().Subscribe(
        nullptr, [&](SystemLanguage l) { heard.push_back(l); });
    LocalizationSettings::SetUserLanguage(SystemLanguage::Spanish);
    LocalizationManager::onLanguageChanged().Unsubscribe(id);
    // Comparing the whole list checks the count as well: one change, one notification.
    EXPECT_EQ(heard, std::vector<SystemLanguage>{SystemLanguage::Spanish});

    // Closing and reopening the folder stands in for a restart, so the value read below has to
    // come from disk.
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir));
    // If the stored choice were lost, the answer would now be German instead of Spanish.
    DeviceLanguage::SetOverride(SystemLanguage::German);
    EXPECT_EQ(LocalizationSettings::UserLanguage(), SystemLanguage::Spanish);
    // The store is closed before its folder is deleted, so it no longer has that folder open.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}

TEST_F(UserLanguage, MissingOrMalformedSettingsOfferEnglishOnly) {
    // Four ways to fail: an empty file, text that is not JSON, an empty list, and a list whose one
    // entry names no known language.
    for (const char* settings : {"", "{not json", R"({"LanguageStates": []})",
                                 R"({"LanguageStates": [{"language": "Elvish"}]})"}) {
        log.Clear();
        ScratchData("<data/>");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the settings are read.
        std::ofstream(engine::SceneManager::Get().dataRoot() / "localization" / "Settings.json")
            << settings;
        const LocalizationSettings& s = LocalizationSettings::GetSettings();
        // Asserted, because the next line reads element 0.
        ASSERT_EQ(s.LanguageStates.size(), 1u) << settings;
        EXPECT_EQ(s.LanguageStates[0].language, SystemLanguage::English);
        EXPECT_TRUE(log.Contains("localisation settings", engine::LogLevel::Error)) << settings;
    }
}

}  // namespace
}  // namespace game::test
