// "net pack-car", "net unpack-car", "net pack-wheels", "net unpack-wheels": build and read the
// packed car and wheel records by hand, to check what a peer would send or make of some bytes.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "apps/citydrive-tool/ToolCommand.h"
#include "engine/bitpack/CarRecords.h"
#include "engine/runtime/Format.h"

namespace {

using engine::FloatQuantizer;

// What ParseArgs makes of a command line. Callers test quantizer first: when it is empty, error
// holds the message to print.
struct Parsed {
    std::optional<FloatQuantizer> quantizer;
    std::vector<std::string> operands;
    std::string error;
};

bool ParseFloat(const std::string& text, float& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a leading minus but no plus, so a plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // The end test refuses trailing text such as "1.5m", of which from_chars would read just the
    // 1.5.
    return ec == std::errc() && end == last && first != last;
}

// Splits MIN,MAX,PRECISION and lets FloatQuantizer::Create judge whether the three numbers make
// sense together. Returns nothing, with error filled in, on a wrong count, a bad number or a
// refused combination.
std::optional<FloatQuantizer> ParseQuantizer(const std::string& text, std::string& error) {
    float settings[3] = {};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',', start);
        const bool lastPart = i == 2;
        // The first two parts must end at a comma and the third must not. "0,1" fails at its
        // second part, which has no comma, and "0,1,2,3" fails at its third, which has one.
        if (lastPart != (comma == std::string::npos)) {
            error = "--quantizer needs MIN,MAX,PRECISION";
            return std::nullopt;
        }
        const std::string part = text.substr(start, lastPart ? std::string::npos : comma - start);
        if (!ParseFloat(part, settings[i])) {
            error = "--quantizer: '" + part + "' is not a number";
            return std::nullopt;
        }
        // After the third part comma is npos and this wraps to 0, which does no harm because the
        // loop ends there.
        start = comma + 1;
    }
    std::string reason;
    auto quantizer = FloatQuantizer::Create(settings[0], settings[1], settings[2], &reason);
    if (!quantizer) error = "--quantizer " + text + ": " + reason;
    return quantizer;
}

// Separates the quantizer option, given as two arguments or joined by "=", from the operands,
// which it neither counts nor checks. When the option is given twice, the later setting replaces
// the earlier one. RunPack and RunUnpack check the operands for their own needs.
Parsed ParseArgs(const std::vector<std::string>& args) {
    Parsed p;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::string> setting;
        if (a == "--quantizer") {
            if (i + 1 >= args.size()) {
                p.error = "--quantizer needs MIN,MAX,PRECISION";
                return p;
            }
            setting = args[++i];
        } else if (a.rfind("--quantizer=", 0) == 0) {
            // 12 is the length of "--quantizer=".
            setting = a.substr(12);
        } else {
            // A misspelt option lands here too, and is caught later by the operand count or by the
            // number or hex check.
            p.operands.push_back(a);  // negative numbers look like options, so take them as values
            continue;
        }
        p.quantizer = ParseQuantizer(*setting, p.error);
        if (!p.quantizer) return p;
    }
    if (!p.quantizer && p.error.empty()) p.error = "--quantizer MIN,MAX,PRECISION is required";
    return p;
}

std::string ToHex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        // High half first, so the byte 63 (0x3F) becomes "3f"; FromHex reads the pairs in the same
        // order.
        hex += digits[b >> 4];
        hex += digits[b & 0xF];
    }
    return hex;
}

// The value 0 to 15 of a hex digit in either case, or -1 for another character: 'c' gives 2 + 10 =
// 12.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses ToHex. Text of odd length is refused because its last byte would be half there. Empty
// text gives zero bytes and true, leaving the verdict to the unpacker. After false, bytes may hold
// the pairs read so far, so the caller must not use it.
bool FromHex(const std::string& hex, std::vector<uint8_t>& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]);
        const int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

void PrintValues(const std::vector<float>& values) {
    for (size_t i = 0; i < values.size(); ++i)
        std::cout << (i ? " " : "") << engine::FloatToString(values[i]);
    std::cout << "\n";
}

// Shared by both record kinds: `pack` turns the values into bytes.
template <size_t Count, typename PackFn>
int RunPack(const std::vector<std::string>& args, const char* what, PackFn pack) {
    Parsed p = ParseArgs(args);
    if (!p.quantizer) return tool::Fail(p.error);
    // The exact count matters because the span passed to pack has a fixed length of Count and
    // reads that many floats from values.
    if (p.operands.size() != Count)
        return tool::Fail(std::string(what) + " needs " + std::to_string(Count) + " values, got " +
                          std::to_string(p.operands.size()));
    std::vector<float> values(Count);
    for (size_t i = 0; i < Count; ++i)
        if (!ParseFloat(p.operands[i], values[i]))
            return tool::Fail("'" + p.operands[i] + "' is not a number");
    std::vector<uint8_t> bytes;
    // The quantizer isn't part of the printed text, so whoever unpacks the bytes must pass the
    // same MIN,MAX,PRECISION to get these values back.
    pack(std::span<const float, Count>(values.data(), Count), *p.quantizer, bytes);
    std::cout << ToHex(bytes) << "\n";
    return 0;
}

// Shared by both record kinds: unpack reads the bytes into a record, flattens it into values and
// returns the decoder's verdict. Nothing is printed unless that verdict is None, so a bad record
// never yields half a line of numbers.
template <typename UnpackFn>
int RunUnpack(const std::vector<std::string>& args, UnpackFn unpack) {
    Parsed p = ParseArgs(args);
    if (!p.quantizer) return tool::Fail(p.error);
    if (p.operands.size() != 1) return tool::Fail("give the record as one hex string");
    std::vector<uint8_t> bytes;
    if (!FromHex(p.operands[0], bytes))
        return tool::Fail("'" + p.operands[0] + "' is not hex bytes");
    std::vector<float> values;
    const engine::UnpackError e = unpack(bytes, *p.quantizer, values);
    if (e != engine::UnpackError::None)
        return tool::Fail(std::string("cannot unpack: ") + engine::UnpackErrorText(e));
    PrintValues(values);
    return 0;
}

CD_TOOL_COMMAND(tool::CommandInfo{
    "net pack-car",
    "  net pack-car --quantizer MIN,MAX,PRECISION PX PY PZ QX QY QZ QW VX VY VZ\n"
    "      packs a car record (position, rotation, velocity); prints its bytes in hex",
    [](const tool::ToolOptions&, const std::vector<std::string>& args) {
        // Count comes from the record's own constant, so the argument check in RunPack follows the
        // record layout.
        return RunPack<engine::kCarRecordValues>(
            args, "net pack-car", [](auto values, const FloatQuantizer& q, auto& bytes) {
                engine::PackCarRecord(engine::CarRecordFromValues(values), q, bytes);
            });
    }});

CD_TOOL_COMMAND(tool::CommandInfo{
    "net unpack-car",
    "  net unpack-car --quantizer MIN,MAX,PRECISION HEX\n"
    "      reads a packed car record; prints its 10 values",
    [](const tool::ToolOptions&, const std::vector<std::string>& args) {
        return RunUnpack(args, [](const std::vector<uint8_t>& bytes, const FloatQuantizer& q,
                                  std::vector<float>& values) {
            engine::CarRecord record;
            // The error is kept while values is filled either way; RunUnpack looks at it before it
            // uses the values.
            const auto e =
                engine::UnpackCarRecord(bytes, static_cast<int64_t>(bytes.size()), q, record);
            values = engine::CarRecordValues(record);
            return e;
        });
    }});

CD_TOOL_COMMAND(tool::CommandInfo{
    "net pack-wheels",
    "  net pack-wheels --quantizer MIN,MAX,PRECISION V1 ... V18\n"
    "      packs a wheel record from its 18 values in record order; prints hex",
    [](const tool::ToolOptions&, const std::vector<std::string>& args) {
        return RunPack<engine::kWheelRecordValues>(
            args, "net pack-wheels", [](auto values, const FloatQuantizer& q, auto& bytes) {
                // The 18 numbers are taken purely by position, so swapped arguments go unnoticed
                // as long as each is a number.
                engine::PackWheelRecord(engine::WheelRecordFromValues(values), q, bytes);
            });
    }});

CD_TOOL_COMMAND(tool::CommandInfo{
    "net unpack-wheels",
    "  net unpack-wheels --quantizer MIN,MAX,PRECISION HEX\n"
    "      reads a packed wheel record; prints its 18 values",
    [](const tool::ToolOptions&, const std::vector<std::string>& args) {
        return RunUnpack(args, [](const std::vector<uint8_t>& bytes, const FloatQuantizer& q,
                                  std::vector<float>& values) {
            engine::WheelRecord record;
            const auto e =
                engine::UnpackWheelRecord(bytes, static_cast<int64_t>(bytes.size()), q, record);
            // Flattened in record order, the order net pack-wheels takes its operands in.
            values = engine::WheelRecordValues(record);
            return e;
        });
    }});

}  // namespace
