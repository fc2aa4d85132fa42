#pragma once
// The languages a device can report, stored and used in file names by their names ("English").
// The desktop's device language comes from the locale environment (LC_ALL, LC_MESSAGES, LANG:
// "de_DE.UTF-8" is German); tests override it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

// "English" for English; "Unknown" for a value outside the enumeration.
std::string LanguageName(SystemLanguage language);
// Exactly one of the names above (case and spacing must match, numbers are refused), so a
// garbled stored value is never mistaken for a language.
std::optional<SystemLanguage> ParseLanguage(std::string_view name);
// Every language with its name, in enumeration order (Unknown last).
const std::vector<std::pair<std::string, SystemLanguage>>& AllLanguages();

// The language of a POSIX locale name ("de_DE.UTF-8", "pt_BR", "zh_TW", "C"): Unknown when it
// names no language we know.
SystemLanguage LanguageFromLocale(std::string_view locale);

struct DeviceLanguage {
    // The override when one is set, else the first non-empty of LC_ALL, LC_MESSAGES, LANG.
    static SystemLanguage Get();
    static void SetOverride(std::optional<SystemLanguage> language);
};

}  // namespace game
