/*
 * Cuts the tuning text into numbered player properties and puts it together again.
 * SplitTuningState numbers its pieces from 0 without gaps, which JoinTuningState relies on, as it
 * stops at the first gap. After a shorter text is published, StaleTuningPieces names the old
 * pieces to delete; otherwise a reader would append them to the new text.
 */
#include "game/online/TuningPieces.h"

#include <charconv>

#include "engine/runtime/Format.h"
#include "game/core/Utf16.h"

namespace game {

namespace {
constexpr std::string_view kPiecePrefix = "tuning_state_part";

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// The index of a piece key, or false for any other key ("tuning_state_part07" is not a piece).
bool PieceIndex(const std::string& key, size_t& index) {
    // The key must be longer than the prefix, so there is at least one character for `*first`
    // below.
    if (key.size() <= kPiecePrefix.size() || key.compare(0, kPiecePrefix.size(), kPiecePrefix) != 0)
        return false;
    const char* first = key.data() + kPiecePrefix.size();
    const char* last = key.data() + key.size();
    if (*first == '0' && last - first > 1) return false;
    auto [end, ec] = std::from_chars(first, last, index);
    // The whole rest must be a number that fits size_t: "tuning_state_part1x" stops early and is
    // refused.
    return ec == std::errc() && end == last;
}
}  // namespace

std::string TuningPieceKey(size_t index) {
    return engine::Format("{0}_part{1}", "tuning_state", static_cast<long long>(index));
}

std::vector<std::pair<std::string, std::string>> SplitTuningState(const std::string& text) {
    const std::u16string units = Utf8ToUtf16(text);
    std::vector<std::pair<std::string, std::string>> pieces;
    size_t start = 0;
    while (start < units.size()) {
        size_t length = std::min(kTuningPieceLength, units.size() - start);
        // If 300 units have a high surrogate at index 254, the first piece takes 254 units and the
        // second starts with the whole pair. Only a full piece of 255 is ever shortened, so the
        // length stays above zero and the loop moves on.
        if (start + length < units.size() && IsHighSurrogate(units[start + length - 1])) --length;
        pieces.emplace_back(TuningPieceKey(pieces.size()),
                            Utf16ToUtf8(std::u16string_view(units).substr(start, length)));
        start += length;
    }
    return pieces;
}

std::string JoinTuningState(const engine::net::Properties& properties) {
    std::string text;
    for (size_t i = 0;; ++i) {
        auto it = properties.find(TuningPieceKey(i));
        // A piece that is not a string ends the text just as a missing one does.
        if (it == properties.end() || it->second.type() != engine::net::ValueType::String) break;
        text += it->second.ref<std::string>();
    }
    return text;
}

engine::net::Properties StaleTuningPieces(const engine::net::Properties& published,
                                          size_t keptCount) {
    engine::net::Properties deletions;
    for (const auto& [key, value] : published) {
        size_t index = 0;
        // With pieces 0 to 3 published and keptCount 2, pieces 2 and 3 are deleted. Going through
        // the published keys also finds pieces that lie beyond a gap.
        if (PieceIndex(key, index) && index >= keptCount) deletions[key] = engine::net::NetValue();
    }
    return deletions;
}

}  // namespace game
