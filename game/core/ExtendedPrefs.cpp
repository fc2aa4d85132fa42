/*
 * Stores what PlayerPrefs has no type for: a bool as an int, a 64-bit integer as two ints, and
 * arrays as base64 text of a tagged binary blob. Each array setter hands SetValue a type tag, a
 * component count and a function writing one element; the matching getter hands GetValue the same
 * tag and count with a function reading one. The pairs must agree on component order too, because
 * the blob does not record it. Single vectors, quaternions and colours travel as short Float
 * arrays.
 */
#include "game/core/ExtendedPrefs.h"

#include <cstring>
#include <exception>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "game/core/Base64.h"

namespace game {

using engine::Color;
using engine::PlayerPrefs;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// The names are indexed by tag, so their order must follow the ArrayType values; a tag beyond the
// table is shown as its number, 9 as "9".
std::string ArrayTypeName(uint8_t tag) {
    static const char* const names[] = {"Float",   "Int32",   "Bool",       "String",
                                        "Vector2", "Vector3", "Quaternion", "Color"};
    return tag < std::size(names) ? names[tag] : std::to_string(tag);
}

// --- scalars

bool ExtendedPrefs::SetBool(std::string_view name, bool value) {
    // A store that throws is reported as false, so callers need no handler of their own.
    try {
        PlayerPrefs::SetInt(name, value ? 1 : 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ExtendedPrefs::GetBool(std::string_view name, bool defaultValue) {
    // Only 1 reads as true; any other stored number, such as 2, is false.
    return PlayerPrefs::GetInt(name, defaultValue ? 1 : 0) == 1;
}

void ExtendedPrefs::SplitLong(int64_t input, int32_t& lowBits, int32_t& highBits) {
    // Split as unsigned bits, so the sign plays no part: 2^32 + 5 gives low 5 and high 1, and -1
    // gives -1 in both halves.
    uint64_t bits = static_cast<uint64_t>(input);
    lowBits = static_cast<int32_t>(static_cast<uint32_t>(bits));
    highBits = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
}

void ExtendedPrefs::SetLong(std::string_view key, int64_t value) {
    int32_t low = 0, high = 0;
    SplitLong(value, low, high);
    std::string k(key);
    // The value lives under two derived keys, so HasKey on the plain key does not find it.
    PlayerPrefs::SetInt(k + "_lowBits", low);
    PlayerPrefs::SetInt(k + "_highBits", high);
}

int64_t ExtendedPrefs::GetLong(std::string_view key, int64_t defaultValue) {
    int32_t lowDefault = 0, highDefault = 0;
    SplitLong(defaultValue, lowDefault, highDefault);
    std::string k(key);
    // Cast to unsigned before joining: a low half of -1 would otherwise be sign-extended and
    // overwrite the high half. Each half falls back to its own part of the default.
    uint32_t low = static_cast<uint32_t>(PlayerPrefs::GetInt(k + "_lowBits", lowDefault));
    uint32_t high = static_cast<uint32_t>(PlayerPrefs::GetInt(k + "_highBits", highDefault));
    return static_cast<int64_t>((uint64_t{high} << 32) | low);
}

// --- blobs

void ExtendedPrefs::Blob::WriteBits(uint32_t v) {
    // Grows only when the write runs past the end; inside the existing bytes it overwrites in
    // place.
    if (idx + 4 > bytes_.size()) bytes_.resize(idx + 4);
    // Lowest byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    for (int b = 0; b < 4; ++b)
        bytes_[idx + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
    idx += 4;
}

uint32_t ExtendedPrefs::Blob::ReadBits() {
    uint32_t v = 0;
    // Bytes past the end read as 0 and idx still advances by 4, so a short blob raises no error
    // here; the number of reads has to be bounded by the caller.
    for (size_t b = 0; b < 4; ++b)
        if (idx + b < bytes_.size()) v |= uint32_t{bytes_[idx + b]} << (8 * b);
    idx += 4;
    return v;
}

void ExtendedPrefs::Blob::WriteInt(int32_t v) {
    WriteBits(static_cast<uint32_t>(v));
}
void ExtendedPrefs::Blob::WriteFloat(float v) {
    uint32_t bits;
    // Copies the bit pattern. A cast would convert the number instead, turning 1.5 into 1.
    std::memcpy(&bits, &v, sizeof bits);
    WriteBits(bits);
}
int32_t ExtendedPrefs::Blob::ReadInt() {
    return static_cast<int32_t>(ReadBits());
}
float ExtendedPrefs::Blob::ReadFloat() {
    uint32_t bits = ReadBits();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool ExtendedPrefs::StoreText(std::string_view key, const std::string& text) {
    try {
        PlayerPrefs::SetString(key, text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ExtendedPrefs::StoreBlob(std::string_view key, const Blob& blob) {
    // Encoded as text because a blob may hold any byte value, zero included, while the preference
    // is a string.
    return StoreText(key, Base64Encode(blob.bytes()));
}

void ExtendedPrefs::LogCorrupt(std::string_view key) {
    engine::Log::Error("Corrupt preference file for " + std::string(key));
}

// Decodes a stored array and checks it before any element is read. A missing key gives null
// silently, bad data gives null with a log line, and count is written only on success.
std::optional<ExtendedPrefs::Blob> ExtendedPrefs::LoadNumericBlob(std::string_view key,
                                                                  ArrayType type, int vectorNumber,
                                                                  size_t& count) {
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(PlayerPrefs::GetString(key));
    // Four bytes per component, so a Vector3 element takes 12.
    const size_t elementSize = 4 * static_cast<size_t>(vectorNumber);
    // An empty blob has no tag and counts as corrupt, like a ragged one.
    if (!bytes || bytes->empty() || elementSize == 0 || (bytes->size() - 1) % elementSize != 0) {
        LogCorrupt(key);
        return std::nullopt;
    }
    // Size alone cannot tell types apart: a Quaternion and a Color both take 16 bytes, so the tag
    // decides.
    if ((*bytes)[0] != static_cast<uint8_t>(type)) {
        engine::Log::Error(std::string(key) + " is not a " + ArrayTypeName(type) + " array");
        return std::nullopt;
    }
    // Worked out before the bytes are moved into the blob, after which the vector no longer holds
    // them.
    count = (bytes->size() - 1) / elementSize;
    Blob blob(std::move(*bytes));
    blob.Initialize();
    return blob;
}

// --- numeric arrays

namespace {

template <typename T>
std::vector<T> Filled(T value, int size) {
    // A negative size cast to size_t would ask for an enormous vector, so zero and below give an
    // empty one.
    return std::vector<T>(size > 0 ? static_cast<size_t>(size) : 0, value);
}

}  // namespace

bool ExtendedPrefs::SetIntArray(std::string_view key, const std::vector<int32_t>& array) {
    // The 1 is the number of 4-byte components per element and has to equal the number of writes
    // in the lambda, as in the setters below.
    return SetValue(key, array, ArrayType::Int32, 1,
                    [](const auto& c, Blob& b, size_t i) { b.WriteInt(c[i]); });
}
bool ExtendedPrefs::SetFloatArray(std::string_view key, const std::vector<float>& array) {
    return SetValue(key, array, ArrayType::Float, 1,
                    [](const auto& c, Blob& b, size_t i) { b.WriteFloat(c[i]); });
}
bool ExtendedPrefs::SetVector2Array(std::string_view key, const std::vector<Vector2>& array) {
    return SetValue(key, array, ArrayType::Vector2, 2, [](const auto& c, Blob& b, size_t i) {
        b.WriteFloat(c[i].x);
        b.WriteFloat(c[i].y);
    });
}
bool ExtendedPrefs::SetVector3Array(std::string_view key, const std::vector<Vector3>& array) {
    return SetValue(key, array, ArrayType::Vector3, 3, [](const auto& c, Blob& b, size_t i) {
        b.WriteFloat(c[i].x);
        b.WriteFloat(c[i].y);
        b.WriteFloat(c[i].z);
    });
}
bool ExtendedPrefs::SetQuaternionArray(std::string_view key, const std::vector<Quaternion>& array) {
    // Components go out as x, y, z, w, the order GetQuaternionArray reads them in; changing one
    // side alone would scramble stored rotations.
    return SetValue(key, array, ArrayType::Quaternion, 4, [](const auto& c, Blob& b, size_t i) {
        b.WriteFloat(c[i].x);
        b.WriteFloat(c[i].y);
        b.WriteFloat(c[i].z);
        b.WriteFloat(c[i].w);
    });
}
bool ExtendedPrefs::SetColorArray(std::string_view key, const std::vector<Color>& array) {
    return SetValue(key, array, ArrayType::Color, 4, [](const auto& c, Blob& b, size_t i) {
        b.WriteFloat(c[i].r);
        b.WriteFloat(c[i].g);
        b.WriteFloat(c[i].b);
        b.WriteFloat(c[i].a);
    });
}

std::vector<int32_t> ExtendedPrefs::GetIntArray(std::string_view key) {
    std::vector<int32_t> out;
    // The list is returned as GetValue leaves it, so whenever no element is added the caller sees
    // an empty vector and no error.
    GetValue(key, out, ArrayType::Int32, 1, [](auto& l, Blob& b) { l.push_back(b.ReadInt()); });
    return out;
}
std::vector<float> ExtendedPrefs::GetFloatArray(std::string_view key) {
    std::vector<float> out;
    GetValue(key, out, ArrayType::Float, 1, [](auto& l, Blob& b) { l.push_back(b.ReadFloat()); });
    return out;
}
std::vector<Vector2> ExtendedPrefs::GetVector2Array(std::string_view key) {
    std::vector<Vector2> out;
    GetValue(key, out, ArrayType::Vector2, 2, [](auto& l, Blob& b) {
        // Each read advances the blob, so the reads must follow the order of the writes; the named
        // locals keep that order visible.
        float x = b.ReadFloat();
        float y = b.ReadFloat();
        l.push_back({x, y});
    });
    return out;
}
std::vector<Vector3> ExtendedPrefs::GetVector3Array(std::string_view key) {
    std::vector<Vector3> out;
    GetValue(key, out, ArrayType::Vector3, 3, [](auto& l, Blob& b) {
        float x = b.ReadFloat();
        float y = b.ReadFloat();
        float z = b.ReadFloat();
        l.push_back({x, y, z});
    });
    return out;
}
std::vector<Quaternion> ExtendedPrefs::GetQuaternionArray(std::string_view key) {
    std::vector<Quaternion> out;
    GetValue(key, out, ArrayType::Quaternion, 4, [](auto& l, Blob& b) {
        float x = b.ReadFloat();
        float y = b.ReadFloat();
        float z = b.ReadFloat();
        float w = b.ReadFloat();
        l.push_back({x, y, z, w});
    });
    return out;
}
std::vector<Color> ExtendedPrefs::GetColorArray(std::string_view key) {
    std::vector<Color> out;
    GetValue(key, out, ArrayType::Color, 4, [](auto& l, Blob& b) {
        float r = b.ReadFloat();
        float g = b.ReadFloat();
        // Named bl because b is already the blob.
        float bl = b.ReadFloat();
        float a = b.ReadFloat();
        l.push_back({r, g, bl, a});
    });
    return out;
}

// Generates the getters that take a default. The default fills defaultSize elements only when the
// key is absent; a key that exists but cannot be read gives whatever the plain getter returns, not
// the defaults.
#define CD_DEFAULTED_GETTER(Name, T)                                                     \
    std::vector<T> ExtendedPrefs::Get##Name##Array(std::string_view key, T defaultValue, \
                                                   int defaultSize) {                    \
        if (!PlayerPrefs::HasKey(key)) return Filled<T>(defaultValue, defaultSize);      \
        return Get##Name##Array(key);                                                    \
    }
CD_DEFAULTED_GETTER(Int, int32_t)
CD_DEFAULTED_GETTER(Float, float)
CD_DEFAULTED_GETTER(Vector2, Vector2)
CD_DEFAULTED_GETTER(Vector3, Vector3)
CD_DEFAULTED_GETTER(Quaternion, Quaternion)
CD_DEFAULTED_GETTER(Color, Color)
CD_DEFAULTED_GETTER(Bool, bool)
#undef CD_DEFAULTED_GETTER

std::vector<std::string> ExtendedPrefs::GetStringArray(std::string_view key,
                                                       const std::string& defaultValue,
                                                       int defaultSize) {
    // Same rule as the generated getters, written out because the default is taken by const
    // reference here.
    if (!PlayerPrefs::HasKey(key)) return Filled<std::string>(defaultValue, defaultSize);
    return GetStringArray(key);
}

// --- single values

bool ExtendedPrefs::SetVector2(std::string_view key, Vector2 v) {
    // Saved under the Float tag, so the value has to be read with GetVector2 and not with
    // GetVector2Array, which expects the Vector2 tag.
    return SetFloatArray(key, {v.x, v.y});
}
bool ExtendedPrefs::SetVector3(std::string_view key, Vector3 v) {
    return SetFloatArray(key, {v.x, v.y, v.z});
}
bool ExtendedPrefs::SetQuaternion(std::string_view key, Quaternion q) {
    return SetFloatArray(key, {q.x, q.y, q.z, q.w});
}
bool ExtendedPrefs::SetColor(std::string_view key, Color c) {
    return SetFloatArray(key, {c.r, c.g, c.b, c.a});
}

Vector2 ExtendedPrefs::GetVector2(std::string_view key) {
    auto f = GetFloatArray(key);
    // Fewer than two floats, including the empty result of a failed read, give zero; extra ones
    // are ignored.
    return f.size() < 2 ? Vector2::zero() : Vector2(f[0], f[1]);
}
Vector3 ExtendedPrefs::GetVector3(std::string_view key) {
    auto f = GetFloatArray(key);
    return f.size() < 3 ? Vector3::zero() : Vector3(f[0], f[1], f[2]);
}
Quaternion ExtendedPrefs::GetQuaternion(std::string_view key) {
    auto f = GetFloatArray(key);
    // Falls back to identity because four zeros do not describe a rotation.
    return f.size() < 4 ? Quaternion::identity() : Quaternion(f[0], f[1], f[2], f[3]);
}
Color ExtendedPrefs::GetColor(std::string_view key) {
    auto f = GetFloatArray(key);
    // The fallback is black with zero alpha, not opaque black.
    return f.size() < 4 ? Color(0, 0, 0, 0) : Color(f[0], f[1], f[2], f[3]);
}

// The default covers an absent key only; a key holding too few floats gives zero from the plain
// getter. The three overloads below follow the same pattern with their own fallbacks.
Vector2 ExtendedPrefs::GetVector2(std::string_view key, Vector2 defaultValue) {
    return PlayerPrefs::HasKey(key) ? GetVector2(key) : defaultValue;
}
Vector3 ExtendedPrefs::GetVector3(std::string_view key, Vector3 defaultValue) {
    return PlayerPrefs::HasKey(key) ? GetVector3(key) : defaultValue;
}
Quaternion ExtendedPrefs::GetQuaternion(std::string_view key, Quaternion defaultValue) {
    return PlayerPrefs::HasKey(key) ? GetQuaternion(key) : defaultValue;
}
Color ExtendedPrefs::GetColor(std::string_view key, Color defaultValue) {
    return PlayerPrefs::HasKey(key) ? GetColor(key) : defaultValue;
}

}  // namespace game
