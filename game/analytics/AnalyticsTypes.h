#pragma once
// What an analytics event carries: a table of named parameters, built by chaining Add calls.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace game {

using AnalyticsValue = std::variant<std::string, bool, int64_t, double>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class AnalyticsParameterBuilder {
public:
    AnalyticsParameterBuilder() = default;
    explicit AnalyticsParameterBuilder(AnalyticsParameters table) : table_(std::move(table)) {}

    AnalyticsParameterBuilder& Add(const std::string& key, AnalyticsValue value) {
        table_[key] = std::move(value);
        return *this;
    }
    AnalyticsParameterBuilder& Add(const std::string& key, const char* value) {
        return Add(key, AnalyticsValue(std::string(value)));
    }
    AnalyticsParameterBuilder& Add(const std::string& key, bool value) {
        return Add(key, AnalyticsValue(value));
    }
    AnalyticsParameterBuilder& Add(const std::string& key, int value) {
        return Add(key, AnalyticsValue(static_cast<int64_t>(value)));
    }
    AnalyticsParameters Build() const { return table_; }

private:
    AnalyticsParameters table_;
};

struct AnalyticsUtility {
    enum class Language : int32_t { RUS = 0, ENG = 1, ARABIC = 2, MIX = 3, UNDEFINED = 4 };
    // The game does not guess the language of chat lines.
    static Language GetLanguageOfString(const std::string& /*text*/) { return Language::UNDEFINED; }
    static const char* LanguageName(Language language);
};

}  // namespace game
