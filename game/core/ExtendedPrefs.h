#pragma once
// Booleans, 64-bit integers, vectors, rotations, colours and typed arrays on top of the
// preference store's int, float and string values, byte for byte as docs/save-format.md fixes
// them (saves and other tools depend on every byte). Absent keys read as the
// documented defaults; rejected blobs are logged ("Corrupt preference file for <key>", ...) and
// read as empty, leaving the stored text untouched. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"

namespace game {

// The one-byte tag at the head of every array blob.
enum class ArrayType : uint8_t {
    Float = 0,
    Int32 = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Quaternion = 6,
    Color = 7,
};

// "Float", "Int32", ...; an unknown tag prints as its number.
std::string ArrayTypeName(uint8_t tag);
inline std::string ArrayTypeName(ArrayType type) {
    return ArrayTypeName(static_cast<uint8_t>(type));
}

class ExtendedPrefs {
public:
    // --- scalars
    static bool SetBool(std::string_view name, bool value);
    // True only when the stored integer is 1.
    static bool GetBool(std::string_view name, bool defaultValue = false);
    // Stored as two integers, key + "_lowBits" (bits 0-31) and key + "_highBits" (bits 32-63).
    static void SetLong(std::string_view key, int64_t value);
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
    static void SplitLong(int64_t input, int32_t& lowBits, int32_t& highBits);

    // --- single values, stored as Float arrays
    static bool SetVector2(std::string_view key, engine::Vector2 value);
    static bool SetVector3(std::string_view key, engine::Vector3 value);
    static bool SetQuaternion(std::string_view key, engine::Quaternion value);
    static bool SetColor(std::string_view key, engine::Color value);
    static engine::Vector2 GetVector2(std::string_view key);        // zero when unreadable
    static engine::Vector3 GetVector3(std::string_view key);        // zero when unreadable
    static engine::Quaternion GetQuaternion(std::string_view key);  // identity when unreadable
    static engine::Color GetColor(std::string_view key);            // (0,0,0,0) when unreadable
    static engine::Vector2 GetVector2(std::string_view key, engine::Vector2 defaultValue);
    static engine::Vector3 GetVector3(std::string_view key, engine::Vector3 defaultValue);
    static engine::Quaternion GetQuaternion(std::string_view key, engine::Quaternion defaultValue);
    static engine::Color GetColor(std::string_view key, engine::Color defaultValue);

    // --- arrays. The (key, defaultValue, defaultSize) getters give defaultSize copies of
    // defaultValue when the key is absent, else what the one-argument form gives.
    static bool SetIntArray(std::string_view key, const std::vector<int32_t>& array);
    static bool SetFloatArray(std::string_view key, const std::vector<float>& array);
    static bool SetVector2Array(std::string_view key, const std::vector<engine::Vector2>& array);
    static bool SetVector3Array(std::string_view key, const std::vector<engine::Vector3>& array);
    static bool SetQuaternionArray(std::string_view key,
                                   const std::vector<engine::Quaternion>& array);
    static bool SetColorArray(std::string_view key, const std::vector<engine::Color>& array);
    static bool SetBoolArray(std::string_view key, const std::vector<bool>& array);
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& array);
    // A null entry is refused with an error and nothing is written.
    static bool SetStringArray(std::string_view key,
                               const std::vector<std::optional<std::string>>& array);

    static std::vector<int32_t> GetIntArray(std::string_view key);
    static std::vector<float> GetFloatArray(std::string_view key);
    static std::vector<engine::Vector2> GetVector2Array(std::string_view key);
    static std::vector<engine::Vector3> GetVector3Array(std::string_view key);
    static std::vector<engine::Quaternion> GetQuaternionArray(std::string_view key);
    static std::vector<engine::Color> GetColorArray(std::string_view key);
    static std::vector<bool> GetBoolArray(std::string_view key);
    static std::vector<std::string> GetStringArray(std::string_view key);

    static std::vector<int32_t> GetIntArray(std::string_view key, int32_t defaultValue,
                                            int defaultSize);
    static std::vector<float> GetFloatArray(std::string_view key, float defaultValue,
                                            int defaultSize);
    static std::vector<engine::Vector2> GetVector2Array(std::string_view key,
                                                        engine::Vector2 defaultValue,
                                                        int defaultSize);
    static std::vector<engine::Vector3> GetVector3Array(std::string_view key,
                                                        engine::Vector3 defaultValue,
                                                        int defaultSize);
    static std::vector<engine::Quaternion> GetQuaternionArray(std::string_view key,
                                                              engine::Quaternion defaultValue,
                                                              int defaultSize);
    static std::vector<engine::Color> GetColorArray(std::string_view key,
                                                    engine::Color defaultValue, int defaultSize);
    static std::vector<bool> GetBoolArray(std::string_view key, bool defaultValue, int defaultSize);
    static std::vector<std::string> GetStringArray(std::string_view key,
                                                   const std::string& defaultValue,
                                                   int defaultSize);

    // Logs key + " is a <type> array" for the stored blob's tag; nothing for an empty blob.
    static void ShowArrayType(std::string_view key);

    // --- the generic numeric writer and reader behind the setters and getters above.
    // A blob under construction or being parsed: little-endian 4-byte components after the tag
    // byte, with a cursor. Reads past the end give 0 rather than touching foreign memory.
    class Blob {
    public:
        explicit Blob(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
        void Initialize() { idx = 1; }
        void WriteInt(int32_t v);
        void WriteFloat(float v);
        int32_t ReadInt();
        float ReadFloat();
        const std::vector<uint8_t>& bytes() const { return bytes_; }
        std::vector<uint8_t>& mutableBytes() { return bytes_; }
        size_t idx = 1;

    private:
        uint32_t ReadBits();
        void WriteBits(uint32_t v);
        std::vector<uint8_t> bytes_;
    };

    // convert(collection, blob, index) writes element `index`'s vectorNumber components.
    template <typename T, typename Convert>
    static bool SetValue(std::string_view key, const std::vector<T>& collection, ArrayType type,
                         int vectorNumber, Convert convert) {
        Blob blob(
            std::vector<uint8_t>(1 + 4 * static_cast<size_t>(vectorNumber) * collection.size()));
        blob.Initialize();
        blob.mutableBytes()[0] = static_cast<uint8_t>(type);
        for (size_t i = 0; i < collection.size(); ++i) convert(collection, blob, i);
        return StoreBlob(key, blob);
    }
    // convert(list, blob) reads vectorNumber components and appends one element.
    template <typename T, typename Convert>
    static void GetValue(std::string_view key, std::vector<T>& list, ArrayType type,
                         int vectorNumber, Convert convert) {
        size_t count = 0;
        std::optional<Blob> blob = LoadNumericBlob(key, type, vectorNumber, count);
        if (!blob) return;
        list.reserve(list.size() + count);
        for (size_t i = 0; i < count; ++i) convert(list, *blob);
    }

private:
    static bool StoreBlob(std::string_view key, const Blob& blob);
    static bool StoreText(std::string_view key, const std::string& text);
    static std::optional<Blob> LoadNumericBlob(std::string_view key, ArrayType type,
                                               int vectorNumber, size_t& count);
    static void LogCorrupt(std::string_view key);
};

}  // namespace game
