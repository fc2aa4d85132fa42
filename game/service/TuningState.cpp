/*
 * Converts a TuningState to its JSON text and back. One table, kSlots, ties each key to its kind
 * and field, and both directions use it: Serialize walks it in order, while TryRead runs a SAX
 * parser whose StateReader looks up the top-level keys there and stores the values that follow.
 * Create and CreateOrWarn wrap TryRead and differ only in the logging. LimitNumber is applied to
 * the plate text both on writing and on reading, so both sides keep the same limit.
 */
#include "game/service/TuningState.h"

#include "engine/runtime/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/runtime/Format.h"
#include "game/core/Utf16.h"

namespace game {

namespace {

using nlohmann::json;

enum class Kind { Int, Float, Text };

// Int slots set intField and Float slots set floatField. The code picks the pointer by kind
// without a null check, so a new row must fill the matching one. A Text slot needs neither, as its
// value goes straight to Number.
struct KeySlot {
    const char* key;
    Kind kind;
    int32_t TuningState::*intField = nullptr;
    float TuningState::*floatField = nullptr;
};

// The text form's keys, in the order they are written.
const KeySlot kSlots[] = {
    {"ChasisColor", Kind::Int, &TuningState::ChasisColor},
    {"Wheel", Kind::Int, &TuningState::Wheel},
    {"WheelColor", Kind::Int, &TuningState::WheelColor},
    {"EngineTear", Kind::Int, &TuningState::EngineTear},
    {"SuspensionTear", Kind::Int, &TuningState::SuspensionTear},
    {"BrakesTear", Kind::Int, &TuningState::BrakesTear},
    {"NitroTear", Kind::Int, &TuningState::NitroTear},
    {"ClirrensFront", Kind::Float, nullptr, &TuningState::ClirrensFront},
    {"ClirrensRear", Kind::Float, nullptr, &TuningState::ClirrensRear},
    {"GlassTint", Kind::Float, nullptr, &TuningState::GlassTint},
    {"Number", Kind::Text},
    {"WheelCamber", Kind::Float, nullptr, &TuningState::WheelCamber},
    {"Spoiler", Kind::Int, &TuningState::Spoiler},
    {"Hood", Kind::Int, &TuningState::Hood},
    {"Door", Kind::Int, &TuningState::Door},
};

const KeySlot* FindSlot(const std::string& key) {
    for (const KeySlot& s : kSlots)
        if (key == s.key) return &s;
    return nullptr;
}

// Reads the top-level object event by event: values of other keys (nested or not) are skipped,
// and a float is read from its own digits so it comes back as exactly the float that was written.
class StateReader : public nlohmann::json_sax<json> {
public:
    explicit StateReader(TuningState& out) : out_(out) {}
    std::string error;

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("a boolean"); }
    bool number_integer(number_integer_t v) override {
        return Integer(v, v >= 0 ? static_cast<uint64_t>(v) : 0, v < 0);
    }
    bool number_unsigned(number_unsigned_t v) override { return Integer(0, v, false); }
    bool number_float(number_float_t, const string_t& digits) override {
        if (depth_ == 0) return Fail("text is a number, not an object");
        if (!Known()) return true;
        // The parser reports a number with a fraction or exponent as a float, so 3.0 for Wheel is
        // refused here although its value is whole.
        if (slot_->kind != Kind::Float) return Fail("is not an integer");
        float f = 0;
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), f);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !std::isfinite(f))
            return Fail("is out of the range of a float");
        out_.*(slot_->floatField) = f;
        return true;
    }
    bool string(string_t& v) override {
        if (depth_ == 0) return Fail("text is a string, not an object");
        if (!Known()) return true;
        if (slot_->kind != Kind::Text) return Fail("is a string");
        out_.Number = TuningState::LimitNumber(v);
        return true;
    }
    bool binary(binary_t&) override { return Scalar("binary"); }
    bool start_object(std::size_t) override { return Open("an object"); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return Fail("text is a list, not an object");
        return Open("a list");
    }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        // Keys inside nested objects are ignored, so a "Wheel" at depth 2 changes nothing. When a
        // key is repeated at the top level, the later value replaces the earlier one.
        if (depth_ == 1) slot_ = FindSlot(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        if (error.empty()) error = "not JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

private:
    TuningState& out_;
    int depth_ = 0;
    const KeySlot* slot_ = nullptr;  // the known key whose value comes next, at depth 1

    // Past depth 0 this names the current key, so slot_ must be set; the callers make sure of it
    // by checking Known() first.
    bool Fail(const std::string& why) {
        error = depth_ == 0 ? why : std::string("\"") + slot_->key + "\" " + why;
        return false;
    }
    // A value directly under a known key of the top-level object.
    bool Known() const { return depth_ == 1 && slot_ != nullptr; }
    bool Scalar(const char* what) {
        if (depth_ == 0) return Fail(std::string("text is ") + what + ", not an object");
        return Known() ? Fail(std::string("is ") + what) : true;
    }
    bool Open(const char* what) {
        if (Known()) return Fail(std::string("is ") + what);
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        if (depth_ == 1) slot_ = nullptr;
        return true;
    }
    // signedValue counts only when negative is true and magnitude only when it is false, so an
    // unsigned value too big for int64_t is compared without wrapping round.
    bool Integer(int64_t signedValue, uint64_t magnitude, bool negative) {
        if (depth_ == 0) return Fail("text is a number, not an object");
        if (!Known()) return true;
        if (slot_->kind == Kind::Text) return Fail("is a number");
        if (slot_->kind == Kind::Float) {
            // A whole number is fine for a float field; the "0" that FloatText writes for a
            // non-finite value is read back this way.
            out_.*(slot_->floatField) =
                negative ? static_cast<float>(signedValue) : static_cast<float>(magnitude);
            return true;
        }
        // 2147483647 and -2147483648 are accepted, 2147483648 is not.
        if (negative ? signedValue < std::numeric_limits<int32_t>::min()
                     : magnitude > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return Fail("is outside 32 bits");
        out_.*(slot_->intField) =
            static_cast<int32_t>(negative ? signedValue : static_cast<int64_t>(magnitude));
        return true;
    }
};

std::string FloatText(float v) {
    // Setters never store a non-finite value; should one appear, the text stays readable.
    return std::isfinite(v) ? engine::FloatToString(v) : "0";
}

}  // namespace

// Length is counted in UTF-16 units, so a character outside the basic plane takes two. If 300
// units come in and the one at index 255 opens a surrogate pair, 255 are kept rather than 256.
std::string TuningState::LimitNumber(std::string_view text) {
    // Bytes that are not UTF-8 become U+FFFD, so the text always reads back.
    std::u16string units = Utf8ToUtf16(text);
    if (units.size() > kMaxNumberLength) {
        size_t keep = kMaxNumberLength;
        // Never keep half of a surrogate pair.
        if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF) --keep;
        units.resize(keep);
    }
    return Utf16ToUtf8(units);
}

bool TuningState::TryRead(std::string_view text, TuningState& out, std::string& error) {
    // Reset first, so each failure below leaves the defaults in out, which Create relies on. The
    // text must not point into out.Number, as it is read after this reset.
    out = TuningState{};
    error.clear();
    if (text.empty()) {
        error = "empty text";
        return false;
    }
    if (text.size() > kMaxTextSize) {
        error = "text longer than " + std::to_string(kMaxTextSize) + " bytes";
        return false;
    }
    // Parsed into a separate state, so a failure halfway leaves no half-read fields in out. Absent
    // keys keep their defaults, so "{}" reads as the default state.
    TuningState read;
    StateReader reader(read);
    // The final true makes the parser refuse anything but whitespace after the object.
    bool ok = json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json, true);
    if (!ok) {
        error = reader.error.empty() ? "not JSON" : reader.error;
        return false;
    }
    out = std::move(read);
    return true;
}

TuningState TuningState::Create(std::string_view text) {
    TuningState state;
    std::string error;
    TryRead(text, state, error);
    return state;
}

TuningState TuningState::CreateOrWarn(std::string_view text, const std::string& what) {
    TuningState state;
    std::string error;
    if (!TryRead(text, state, error))
        engine::Log::Warning(what + " is not a readable tuning state (" + error +
                             "); the default state is used");
    return state;
}

std::string TuningState::Serialize() const {
    std::string out = "{";
    for (const KeySlot& s : kSlots) {
        if (out.size() > 1) out += ',';
        out += '"';
        out += s.key;
        out += "\":";
        switch (s.kind) {
            case Kind::Int:
                out += std::to_string(this->*(s.intField));
                break;
            case Kind::Float:
                out += FloatText(this->*(s.floatField));
                break;
            case Kind::Text:
                // dump() adds the quotes and escapes, and by default throws on invalid UTF-8;
                // LimitNumber makes the text valid first, even if Number was set directly.
                out += json(LimitNumber(Number)).dump();
                break;
        }
    }
    out += '}';
    return out;
}

}  // namespace game
