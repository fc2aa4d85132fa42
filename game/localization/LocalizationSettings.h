#pragma once
// The offered languages and the default one, from the settings asset "Settings"
// (<data root>/localization/Settings.json), loaded once and kept class-wide. The player's
// language lives in the preference store under "application_current_language".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/localization/SystemLanguage.h"

namespace game {

struct LanguageState {
    std::string name;  // display name, in the language itself ("Deutsch")
    SystemLanguage language = SystemLanguage::English;
    std::string icon;  // sprite name
};

class LocalizationSettings {
public:
    static constexpr const char* kResourceName = "Settings";
    static constexpr const char* kLanguageKey = "application_current_language";

    SystemLanguage defaultLanguage = SystemLanguage::English;
    std::vector<LanguageState> LanguageStates;  // menu order

    std::vector<SystemLanguage> Languages() const;
    std::map<SystemLanguage, std::string> Icons() const;
    bool Offers(SystemLanguage language) const;

    // The class-wide settings: the asset on first use; a missing or malformed asset is logged
    // once and English alone is offered.
    static const LocalizationSettings& GetSettings();
    // Tests and tools: replace the class-wide settings, or (nullopt) load the asset again on
    // next use.
    static void SetSettings(std::optional<LocalizationSettings> settings);
    // Reads the asset; nothing (with `error`) when it is missing or malformed.
    static std::optional<LocalizationSettings> Load(std::string& error);

    // The stored language when it is exactly the name of an offered language; otherwise (fresh
    // start, garbled or no longer offered) the device language when offered, else the default,
    // which is stored.
    static SystemLanguage UserLanguage();
    // Stores the language's name and tells every manager (LocalizationManager::onLanguageChanged).
    static void SetUserLanguage(SystemLanguage language);
};

}  // namespace game
