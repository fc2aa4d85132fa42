// Boolean and string arrays, and ShowArrayType: the blob layouts that are not plain runs of
// 4-byte components.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "game/core/Base64.h"
#include "game/core/ExtendedPrefs.h"
#include "game/core/Utf16.h"

namespace game {

using engine::Log;
using engine::PlayerPrefs;

namespace {

// Packed bits start at byte 5: byte 0 holds the tag and bytes 1 to 4 the count, and the writer and
// the reader must agree on this.
constexpr size_t kBoolHeader = 5;  // tag + element count
// Each string's length is stored in a single header byte, so 255 is the largest that fits.
constexpr size_t kMaxStringUnits = 255;

}  // namespace

// Packs eight values to a byte, lowest bit first, rounding the byte count up. Ten values take 5 +
// (10 + 7) / 8 = 7 bytes, and index 9 lands in byte 6, bit 1.
bool ExtendedPrefs::SetBoolArray(std::string_view key, const std::vector<bool>& array) {
    Blob blob(std::vector<uint8_t>(kBoolHeader + (array.size() + 7) / 8));
    std::vector<uint8_t>& bytes = blob.mutableBytes();
    bytes[0] = static_cast<uint8_t>(ArrayType::Bool);
    for (size_t k = 0; k < array.size(); ++k)
        if (array[k]) bytes[kBoolHeader + k / 8] |= static_cast<uint8_t>(1u << (k % 8));
    // The cursor goes to byte 1, so the count fills bytes 1 to 4 and touches neither the tag nor
    // the bits already set.
    blob.Initialize();
    blob.WriteInt(static_cast<int32_t>(array.size()));
    return StoreBlob(key, blob);
}

std::vector<bool> ExtendedPrefs::GetBoolArray(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return {};
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(PlayerPrefs::GetString(key));
    // This test has to come before byte 0 is read, and it also keeps the size subtraction further
    // down from wrapping below zero.
    if (!bytes || bytes->size() < kBoolHeader) {
        LogCorrupt(key);
        return {};
    }
    if ((*bytes)[0] != static_cast<uint8_t>(ArrayType::Bool)) {
        Log::Error(std::string(key) + " is not a boolean array");
        return {};
    }
    Blob blob(std::move(*bytes));
    blob.Initialize();
    int32_t count = blob.ReadInt();
    // Must run before the cast to size_t, which would turn -1 into an enormous length.
    if (count < 0) {  // no array has a negative length
        LogCorrupt(key);
        return {};
    }
    const std::vector<uint8_t>& data = blob.bytes();
    // Exactly `count` values: bits past the stored bytes read as false, extra bits are dropped.
    std::vector<bool> out(static_cast<size_t>(count), false);
    size_t storedBits = (data.size() - kBoolHeader) * 8;
    for (size_t k = 0; k < out.size() && k < storedBits; ++k)
        out[k] = (data[kBoolHeader + k / 8] >> (k % 8)) & 1u;
    return out;
}

bool ExtendedPrefs::SetStringArray(std::string_view key, const std::vector<std::string>& array) {
    std::vector<std::optional<std::string>> entries(array.begin(), array.end());
    return SetStringArray(key, entries);
}

// Every entry is checked before the single store at the end, so a refused array leaves the old
// value in place. The entries "ab" and "c" give header bytes 3, 2, 1 and the text "AwIB|abc"; an
// empty array gives "Aw==|".
bool ExtendedPrefs::SetStringArray(std::string_view key,
                                   const std::vector<std::optional<std::string>>& array) {
    std::vector<uint8_t> header(1 + array.size());
    header[0] = static_cast<uint8_t>(ArrayType::String);
    std::string joined;
    for (size_t i = 0; i < array.size(); ++i) {
        if (!array[i]) {
            Log::Error("Can't save null entries in the string array when setting " +
                       std::string(key));
            return false;
        }
        // The length counts UTF-16 units, not UTF-8 bytes, because the reader slices UTF-16 text:
        // "é" counts as 1 though it takes two bytes.
        size_t units = Utf16Length(*array[i]);
        if (units > kMaxStringUnits) {
            Log::Error("Strings cannot be longer than 255 characters when setting " +
                       std::string(key));
            return false;
        }
        header[1 + i] = static_cast<uint8_t>(units);
        joined += *array[i];
    }
    return StoreText(key, Base64Encode(header) + "|" + joined);
}

std::vector<std::string> ExtendedPrefs::GetStringArray(std::string_view key) {
    if (!PlayerPrefs::HasKey(key)) return {};
    std::u16string text = Utf8ToUtf16(PlayerPrefs::GetString(key));
    // Base64 text has no '|', so the first one ends the header and later ones belong to the
    // strings.
    size_t p = text.find(u'|');
    // The shortest header text ("Aw==") has four characters.
    if (p == std::u16string::npos || p < 4) {
        LogCorrupt(key);
        return {};
    }
    std::optional<std::vector<uint8_t>> header =
        Base64Decode(Utf16ToUtf8(std::u16string_view(text).substr(0, p)));
    if (!header || header->empty()) {
        LogCorrupt(key);
        return {};
    }
    if ((*header)[0] != static_cast<uint8_t>(ArrayType::String)) {
        Log::Error(std::string(key) + " is not a string array");
        return {};
    }
    std::vector<std::string> out;
    out.reserve(header->size() - 1);
    size_t position = p + 1;
    for (size_t i = 1; i < header->size(); ++i) {
        size_t length = (*header)[i];
        // One entry running past the end rejects the whole array, including entries already read;
        // text left over after the last entry is ignored.
        if (text.size() < position + length) {
            LogCorrupt(key);
            return {};
        }
        out.push_back(Utf16ToUtf8(std::u16string_view(text).substr(position, length)));
        position += length;
    }
    return out;
}

void ExtendedPrefs::ShowArrayType(std::string_view key) {
    std::string text = PlayerPrefs::GetString(key);
    // A string array keeps its header before the first '|'.
    if (size_t bar = text.find('|'); bar != std::string::npos) text.resize(bar);
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(text);
    if (!bytes) {
        LogCorrupt(key);
        return;
    }
    if (bytes->empty()) return;
    Log::Info(std::string(key) + " is a " + ArrayTypeName((*bytes)[0]) + " array");
}

}  // namespace game
