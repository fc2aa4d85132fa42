/*
 * Turns numbers, booleans and strings into text by .NET-style format rules. TryFormat walks the
 * format string and asks FormatArg::ToString for the text of each item; a specifier starting with
 * a letter goes to StandardNumber, other non-empty ones to CustomNumber. Failure travels back as
 * false or as empty text, and FormatV answers it with the raw format string.
 */
#include "engine/runtime/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// isFloat selects the float overload of to_chars: 0.1f prints as 0.1, not as 0.10000000149011612,
// the shortest text of the same value held as a double.
std::string Shortest(double v, bool isFloat) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::to_chars_result r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                                     : std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    // to_chars writes "1e+20"; the invariant culture writes "1E+20".
    for (char& c : s)
        if (c == 'e') c = 'E';
    auto e = s.find('E');
    if (e != std::string::npos && e + 2 < s.size() && (s[e + 1] == '+' || s[e + 1] == '-')) {
        // .NET pads the exponent to two digits: 1E+20, 1E-05.
        std::string exp = s.substr(e + 2);
        while (exp.size() < 2) exp = "0" + exp;
        s = s.substr(0, e + 2) + exp;
    }
    return s;
}

// Expects bare digits without a sign. A comma follows a digit when the number of digits still to
// come is a positive multiple of three: in 1234567 that is after the 1 (6 left) and the 4 (3
// left), giving 1,234,567.
std::string GroupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Fixed-point text of |v| with `decimals` digits after the point, rounded half away from zero.
std::string Fixed(double v, int decimals) {
    char buf[400];
    double a = std::fabs(v);
    double scale = std::pow(10.0, decimals);
    // Adding a half and flooring rounds away from zero only because the sign was dropped above:
    // 2.5 with no decimals becomes floor(3.0) = 3, where printf alone would give 2. Callers put
    // the sign back.
    double rounded = std::floor(a * scale + 0.5) / scale;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    return buf;
}

// Custom numeric format: zeros and hashes, one optional point, a comma for grouping.
bool CustomNumber(double v, std::string_view spec, std::string& out) {
    std::string prefix, suffix;
    // Text outside the first and last placeholder is copied as it stands, so "$0.0 km" has the
    // prefix "$" and the suffix " km".
    size_t first = spec.find_first_of("0#"), last = spec.find_last_of("0#");
    if (first == std::string_view::npos) return false;
    prefix = std::string(spec.substr(0, first));
    suffix = std::string(spec.substr(last + 1));
    std::string_view body = spec.substr(first, last - first + 1);
    size_t point = body.find('.');
    std::string_view intPart = body.substr(0, point);
    std::string_view fracPart = point == std::string_view::npos ? "" : body.substr(point + 1);
    bool group = intPart.find(',') != std::string_view::npos;
    int minInt = 0;
    for (char c : intPart) {
        if (c == '0')
            ++minInt;
        else if (c != '#' && c != ',')
            return false;
    }
    // Zeros are digits that must appear, hashes digits that may. With "0.0#" the value 2 is first
    // written as 2.00, then trimmed to 2.0 because minFrac is 1.
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPart) {
        if (c == '0') {
            ++minFrac;
            ++maxFrac;
        } else if (c == '#')
            ++maxFrac;
        else
            return false;
    }
    std::string text = Fixed(v, maxFrac);
    std::string ip = text.substr(0, text.find('.'));
    std::string fp = text.find('.') == std::string::npos ? "" : text.substr(text.find('.') + 1);
    while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    // Without a zero before the point, as in "#.##", a zero integer part vanishes and 0.5 prints
    // as .5.
    if (ip == "0" && minInt == 0) ip.clear();
    while (static_cast<int>(ip.size()) < minInt) ip = "0" + ip;
    // Grouping comes after the zero padding so that padded zeros are grouped too: 12 with "0,000"
    // becomes 0012, then 0,012.
    if (group) ip = GroupThousands(ip);
    // The sign depends on the rounded digits, not on v alone: -0.04 with "0.0" prints 0.0, without
    // a minus. The comma is in the search set because grouping has already run.
    bool negative = v < 0 && (ip.find_first_not_of("0,") != std::string::npos ||
                              fp.find_first_not_of('0') != std::string::npos);
    out = prefix + (negative ? "-" : "") + ip + (fp.empty() ? "" : "." + fp) + suffix;
    return true;
}

// A precision of -1 means that none was given: D then adds no padding, while F, N and P use two
// decimals. False means an unknown kind, or D on a value that is not an integer.
bool StandardNumber(double v, bool isInteger, char kind, int precision, std::string& out) {
    switch (kind) {
        case 'D':
        case 'd': {
            if (!isInteger) return false;
            std::string digits = Fixed(v, 0);
            while (static_cast<int>(digits.size()) < precision) digits = "0" + digits;
            // The minus is not counted in the precision, so -5 with D3 gives -005.
            out = (v < 0 ? "-" : "") + digits;
            return true;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            int p = precision < 0 ? 2 : precision;
            std::string text = Fixed(v, p);
            std::string ip = text.substr(0, text.find('.'));
            // Here fp keeps its leading point, unlike in CustomNumber, so it can be appended
            // directly.
            std::string fp = text.find('.') == std::string::npos ? "" : text.substr(text.find('.'));
            if (kind == 'N' || kind == 'n') ip = GroupThousands(ip);
            bool nonZero = text.find_first_not_of("0.") != std::string::npos;
            out = (v < 0 && nonZero ? "-" : "") + ip + fp;
            return true;
        }
        case 'P':
        case 'p': {
            int p = precision < 0 ? 2 : precision;
            // Leaves rounding, grouping and sign to N, so 0.1234 gives "12.34 %". The comma
            // expression appends the suffix and then yields true.
            return StandardNumber(v * 100.0, false, 'N', p, out) && (out += " %", true);
        }
        case 'G':
        case 'g':
            out = isInteger ? std::to_string(static_cast<int64_t>(v)) : Shortest(v, false);
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string FloatToString(float v) {
    return Shortest(v, true);
}
std::string DoubleToString(double v) {
    return Shortest(v, false);
}

std::string FormatArg::ToString(std::string_view spec) const {
    // Strings and booleans ignore the specifier.
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    if (auto* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
    bool isInteger = std::holds_alternative<int64_t>(value_);
    double v =
        isInteger ? static_cast<double>(std::get<int64_t>(value_)) : std::get<double>(value_);
    if (spec.empty()) {
        return isInteger ? std::to_string(std::get<int64_t>(value_)) : Shortest(v, isFloat_);
    }
    std::string out;
    char kind = spec[0];
    if ((kind >= 'A' && kind <= 'Z') || (kind >= 'a' && kind <= 'z')) {
        int precision = -1;
        if (spec.size() > 1) {
            int p = 0;
            auto r = std::from_chars(spec.data() + 1, spec.data() + spec.size(), p);
            // The number must fill the rest of the specifier and be at most 99. "N2x" therefore
            // gives empty text, which TryFormat takes as a sign of refusal.
            if (r.ec != std::errc() || r.ptr != spec.data() + spec.size() || p > 99) return {};
            precision = p;
        }
        if (StandardNumber(v, isInteger, kind, precision, out)) return out;
        return {};
    }
    if (CustomNumber(v, spec, out)) return out;
    // A specifier that has no 0 or #, or has an unsupported character between them, is printed
    // literally.
    return std::string(spec);
}

bool TryFormat(std::string_view format, const std::vector<FormatArg>& args, std::string& out) {
    // When the result is false, out may hold the part built so far, so callers must not use it.
    out.clear();
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return false;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The first closing brace ends the item, so a specifier cannot contain one.
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) return false;
        std::string_view item = format.substr(i + 1, close - i - 1);
        // The colon is split off before the comma, so the comma in "{0:#,0}" stays in the
        // specifier and is not read as an alignment.
        size_t colon = item.find(':');
        std::string_view head = item.substr(0, colon);
        std::string_view spec = colon == std::string_view::npos ? "" : item.substr(colon + 1);
        size_t comma = head.find(',');
        std::string_view indexText = head.substr(0, comma);
        int alignment = 0;
        if (comma != std::string_view::npos) {
            std::string_view a = head.substr(comma + 1);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            auto r = std::from_chars(a.data(), a.data() + a.size(), alignment);
            if (r.ec != std::errc() || r.ptr != a.data() + a.size() || std::abs(alignment) > 1000)
                return false;
        }
        while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
        int index = -1;
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        if (indexText.empty() || r.ec != std::errc() ||
            r.ptr != indexText.data() + indexText.size())
            return false;
        if (index < 0 || index >= static_cast<int>(args.size())) return false;
        std::string text = args[static_cast<size_t>(index)].ToString(spec);
        // An empty string argument gives empty text too. Asking again without a specifier tells
        // the cases apart, since a number then always prints something.
        if (text.empty() && !spec.empty() && std::isalpha(static_cast<unsigned char>(spec[0]))) {
            // An unknown standard specifier: .NET throws; we refuse the whole format.
            std::string plain = args[static_cast<size_t>(index)].ToString("");
            if (!plain.empty()) return false;
        }
        // The width is a minimum, and longer text is never cut. For 42, "{0,5}" puts three spaces
        // before it and "{0,-5}" puts them after.
        int width = std::abs(alignment);
        if (static_cast<int>(text.size()) < width) {
            std::string pad(static_cast<size_t>(width) - text.size(), ' ');
            text = alignment > 0 ? pad + text : text + pad;
        }
        out += text;
        // Lands on the closing brace; the loop's own increment steps past it.
        i = close;
    }
    return true;
}

std::string FormatV(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    if (TryFormat(format, args, out)) return out;
    return std::string(format);
}

}  // namespace engine
