/*
 * Converts between languages, their stored names and POSIX locale strings, and finds the language
 * of the device. One name table serves both LanguageName and ParseLanguage, so a written name
 * reads back as the same language. DeviceLanguage::Get prefers an override and otherwise passes an
 * environment variable to LanguageFromLocale, which splits the string and looks up its language
 * code.
 */
#include "game/localization/SystemLanguage.h"

#include <cctype>
#include <cstdlib>

namespace game {

const std::vector<std::pair<std::string, SystemLanguage>>& AllLanguages() {
    using L = SystemLanguage;
    // A language missing from this table would be written as "Unknown" and could not be parsed
    // back, so a new enumerator needs a row here. The order follows the enumeration.
    static const std::vector<std::pair<std::string, SystemLanguage>> all = {
        {"Afrikaans", L::Afrikaans},
        {"Arabic", L::Arabic},
        {"Basque", L::Basque},
        {"Belarusian", L::Belarusian},
        {"Bulgarian", L::Bulgarian},
        {"Catalan", L::Catalan},
        {"Chinese", L::Chinese},
        {"Czech", L::Czech},
        {"Danish", L::Danish},
        {"Dutch", L::Dutch},
        {"English", L::English},
        {"Estonian", L::Estonian},
        {"Faroese", L::Faroese},
        {"Finnish", L::Finnish},
        {"French", L::French},
        {"German", L::German},
        {"Greek", L::Greek},
        {"Hebrew", L::Hebrew},
        {"Hungarian", L::Hungarian},
        {"Icelandic", L::Icelandic},
        {"Indonesian", L::Indonesian},
        {"Italian", L::Italian},
        {"Japanese", L::Japanese},
        {"Korean", L::Korean},
        {"Latvian", L::Latvian},
        {"Lithuanian", L::Lithuanian},
        {"Norwegian", L::Norwegian},
        {"Polish", L::Polish},
        {"Portuguese", L::Portuguese},
        {"Romanian", L::Romanian},
        {"Russian", L::Russian},
        {"SerboCroatian", L::SerboCroatian},
        {"Slovak", L::Slovak},
        {"Slovenian", L::Slovenian},
        {"Spanish", L::Spanish},
        {"Swedish", L::Swedish},
        {"Thai", L::Thai},
        {"Turkish", L::Turkish},
        {"Ukrainian", L::Ukrainian},
        {"Vietnamese", L::Vietnamese},
        {"ChineseSimplified", L::ChineseSimplified},
        {"ChineseTraditional", L::ChineseTraditional},
        {"Hindi", L::Hindi},
        {"Unknown", L::Unknown},
    };
    return all;
}

std::string LanguageName(SystemLanguage language) {
    for (const auto& [name, value] : AllLanguages())
        if (value == language) return name;
    return "Unknown";
}

// The name "Unknown" is in the table and parses to SystemLanguage::Unknown; an empty result means
// that the text is no listed name at all.
std::optional<SystemLanguage> ParseLanguage(std::string_view name) {
    for (const auto& [known, value] : AllLanguages())
        if (known == name) return value;
    return std::nullopt;
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    using L = SystemLanguage;
    // "ll_CC.codeset@modifier": the language code, then the country for Chinese.
    size_t end = locale.find_first_of("_.@-");
    // Without a separator `end` is npos and the whole string becomes the code, so "C" gives "c".
    std::string code(locale.substr(0, end));
    // The cast to unsigned char is required because std::tolower is undefined for negative char
    // values.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string country;
    // A country follows just '_' or '-'. "pt_BR.UTF-8" gives the code "pt" and the country "BR",
    // while "de@euro" has no country.
    if (end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-')) {
        std::string_view rest = locale.substr(end + 1);
        country = std::string(rest.substr(0, rest.find_first_of(".@")));
        for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Chinese is the one language where the country matters: "zh_TW.UTF-8" is ChineseTraditional,
    // "zh_CN" is ChineseSimplified, and a plain "zh" is Chinese.
    if (code == "zh") {
        if (country == "TW" || country == "HK" || country == "MO") return L::ChineseTraditional;
        if (country == "CN" || country == "SG") return L::ChineseSimplified;
        return L::Chinese;
    }
    // Several codes may share a language: "nb", "nn" and "no" all give Norwegian, and both "he"
    // and "iw" give Hebrew. Codes must be lower case, since the input has been lowered before the
    // comparison.
    static const std::pair<const char*, SystemLanguage> codes[] = {
        {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
        {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
        {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
        {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
        {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
        {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
        {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
        {"it", L::Italian},       {"ja", L::Japanese},      {"ko", L::Korean},
        {"lv", L::Latvian},       {"lt", L::Lithuanian},    {"nb", L::Norwegian},
        {"nn", L::Norwegian},     {"no", L::Norwegian},     {"pl", L::Polish},
        {"pt", L::Portuguese},    {"ro", L::Romanian},      {"ru", L::Russian},
        {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian},
        {"bs", L::SerboCroatian}, {"sk", L::Slovak},        {"sl", L::Slovenian},
        {"es", L::Spanish},       {"sv", L::Swedish},       {"th", L::Thai},
        {"tr", L::Turkish},       {"uk", L::Ukrainian},     {"vi", L::Vietnamese},
        {"hi", L::Hindi},
    };
    for (const auto& [c, language] : codes)
        if (code == c) return language;
    // Locales such as "C" and "POSIX" end here, as their lowered names match no code.
    return L::Unknown;
}

namespace {
std::optional<SystemLanguage>& Override() {
    static std::optional<SystemLanguage> value;
    return value;
}
}  // namespace

SystemLanguage DeviceLanguage::Get() {
    if (Override()) return *Override();
    // POSIX precedence for messages: LC_ALL, then LC_MESSAGES, then LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable settles the answer even when it names no known language:
        // LC_ALL=C with LANG=de_DE.UTF-8 gives Unknown, not German.
        if (value && *value) return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

// Passing nullopt removes the override, and Get reads the environment again.
void DeviceLanguage::SetOverride(std::optional<SystemLanguage> language) {
    Override() = language;
}

}  // namespace game
