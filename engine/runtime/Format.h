#pragma once
// The tolerant composite formatter: "{0}", "{1:00}", "{0:0.0}", "{0:N0}", "{0,5}", "{{" and "}}".
// Formats use the invariant culture. A malformed format or a missing argument never throws:
// the raw format text comes back unchanged (and TryFormat says false).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class FormatArg {
public:
    FormatArg(int v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(long long v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(float v) : value_(static_cast<double>(v)), isFloat_(true) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(bool v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}

    // Formats with a .NET-style format specifier ("", "00", "0.0", "#,0", "N2", "F1", "D3").
    std::string ToString(std::string_view spec) const;

private:
    std::variant<int64_t, double, bool, std::string> value_;
    bool isFloat_ = false;  // printed with float precision by default
};

bool TryFormat(std::string_view format, const std::vector<FormatArg>& args, std::string& out);
std::string FormatV(std::string_view format, const std::vector<FormatArg>& args);

template <typename... Args>
std::string Format(std::string_view format, Args&&... args) {
    return FormatV(format, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

// Number to text the way the invariant culture prints a float or double by default
// (shortest text that reads back to the same value, "E" notation for very large or small).
std::string FloatToString(float v);
std::string DoubleToString(double v);

}  // namespace engine
