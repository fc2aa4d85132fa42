// The shipped language data: every offered language parses and has every key any other one
// has, with the same placeholders, and the keys the content names exist.
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "LocalizationFixture.h"
#include "game/localization/LanguageData.h"

namespace game::test {
namespace {

// The argument indices of the format items ("{0}", "{1:00}") in a text.
std::set<std::string> Placeholders(const std::string& text) {
    // A set ignores order and repeats, so a translation may move an argument or use it twice: "{0}
    // of {1:00}" and "{1:00}: {0}, {0}" both give {"0", "1"}.
    std::set<std::string> out;
    // The search resumes one character after the last brace, so the inner brace of "{{0}" is still
    // looked at.
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        size_t end = open + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // At least one digit is required, which skips "{}" and "{name}". For "{1:00}" the digit
        // scan stops at the colon, so "1" is stored and the format part is not compared.
        if (end > open + 1 && text.find('}', end) != std::string::npos)
            out.insert(text.substr(open + 1, end - open - 1));
    }
    return out;
}

using ShippedLanguages = LocalizationFixture;

TEST_F(ShippedLanguages, EveryOfferedLanguageHasEveryKey) {
    std::string error;
    auto settings = LocalizationSettings::Load(error);
    ASSERT_TRUE(settings) << error;
    // The loop below would pass trivially on a short or empty list, so a minimum number of
    // languages is asserted first.
    ASSERT_GE(settings->LanguageStates.size(), 3u);
    ASSERT_TRUE(settings->Offers(settings->defaultLanguage));

    std::map<std::string, LanguageData> languages;
    // The union of the keys of the languages, not the English list: a key found only in Spanish is
    // then reported as missing from the others.
    std::set<std::string> allKeys;
    for (const LanguageState& state : settings->LanguageStates) {
        // The resource name comes from the language's name, as in "German/Data", so each
        // language's folder must be spelled exactly like that name.
        std::string name = LanguageName(state.language) + "/Data";
        auto data = LanguageData::LoadResource(name, error);
        ASSERT_TRUE(data) << name << ": " << (error.empty() ? "missing" : error);
        std::multiset<std::string> ids;
        for (const std::string& id : data->Ids()) {
            // The count is taken before the insert, so the first occurrence sees 0 and a repeat
            // sees 1 or more.
            EXPECT_EQ(ids.count(id), 0u) << name << " repeats key " << id;
            ids.insert(id);
            allKeys.insert(id);
        }
        // The data is moved away here, so anything that reads it directly has to stay above this
        // line.
        languages.emplace(name, std::move(*data));
    }

    // Gaps are gathered into one message, so a single run lists them for the whole set of
    // languages instead of failing once per key.
    std::ostringstream missing;
    for (const auto& [name, data] : languages)
        for (const std::string& key : allKeys)
            if (!data.Find(key)) missing << "\n  " << name << ": " << key;
    EXPECT_TRUE(missing.str().empty()) << "keys missing from a language:" << missing.str();

    // English is the reference for placeholders. `at` throws if English is not among the offered
    // languages.
    const LanguageData& english = languages.at("English/Data");
    std::ostringstream mismatched;
    for (const auto& [name, data] : languages)
        for (const std::string& key : allKeys) {
            auto reference = english.Find(key), text = data.Find(key);
            // A key absent on either side has no pair to compare, and the check above has already
            // reported it.
            if (!reference || !text) continue;
            if (text->empty()) mismatched << "\n  " << name << ": " << key << " is empty";
            if (Placeholders(*reference) != Placeholders(*text))
                mismatched << "\n  " << name << ": " << key
                           << " has other placeholders than English";
        }
    EXPECT_TRUE(mismatched.str().empty()) << mismatched.str();
}

TEST_F(ShippedLanguages, CarNamesOfTheCatalogueAreKeys) {
    std::string error;
    auto english = LanguageData::LoadResource("English/Data", error);
    ASSERT_TRUE(english) << error;
    std::ifstream in(ShippedData() / "assets" / "Cars.json");
    if (!in) GTEST_SKIP() << "no car catalogue";
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // line turns into a test failure.
    auto cars = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(cars.is_discarded());
    size_t checked = 0;
    // A std::function, because the lambda calls itself through this variable. Catalogue entries
    // are found at any depth, so the test does not depend on the file's layout.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.value("localized", false) && j.contains("localizedId") &&
                j["localizedId"].is_string()) {
                EXPECT_TRUE(english->Find(j["localizedId"].get<std::string>()))
                    << "English/Data has no key " << j["localizedId"];
                ++checked;
            }
            // The members of a matching object are visited as well, so a localized entry nested in
            // another one is checked too.
            for (auto& [k, v] : j.items()) visit(v);
        } else if (j.is_array()) {
            for (auto& v : j) visit(v);
        }
    };
    visit(cars);
    // Guards against passing on nothing, for example if the two field names changed in the
    // catalogue.
    EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace game::test
