#pragma once
// Typed values that travel in property tables, view streams and remote-call arguments. A null
// value only appears in property changes, where it deletes the key.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine::net {

using Bytes = std::vector<uint8_t>;

enum class ValueType : uint8_t {
    Null = 0,
    Bool = 1,
    Int32 = 2,
    Float = 3,
    String = 4,
    ByteArray = 5,
    Vector3 = 6,
    Quaternion = 7,
};
const char* ValueTypeName(ValueType type);

class NetValue {
public:
    NetValue() = default;
    NetValue(bool v) : data_(v) {}
    NetValue(int32_t v) : data_(v) {}
    NetValue(float v) : data_(v) {}
    NetValue(std::string v) : data_(std::move(v)) {}
    NetValue(const char* v) : data_(std::string(v)) {}
    NetValue(Bytes v) : data_(std::move(v)) {}
    NetValue(engine::Vector3 v) : data_(v) {}
    NetValue(engine::Quaternion v) : data_(v) {}

    ValueType type() const { return static_cast<ValueType>(data_.index()); }
    bool isNull() const { return type() == ValueType::Null; }

    // Typed reads: the value when it has that type, else the fallback.
    bool asBool(bool fallback = false) const { return get<bool>(fallback); }
    int32_t asInt(int32_t fallback = 0) const { return get<int32_t>(fallback); }
    float asFloat(float fallback = 0.0f) const { return get<float>(fallback); }
    std::string asString(const std::string& fallback = {}) const {
        return get<std::string>(fallback);
    }
    Bytes asBytes() const { return get<Bytes>({}); }
    engine::Vector3 asVector3() const { return get<engine::Vector3>({}); }
    engine::Quaternion asQuaternion() const { return get<engine::Quaternion>({}); }

    // Direct access for the codec; valid only when type() matches.
    template <typename T>
    const T& ref() const {
        return std::get<T>(data_);
    }

    bool operator==(const NetValue& other) const;
    // Short text for logs and tools: strings quoted, bytes as a length.
    std::string ToString() const;

private:
    template <typename T>
    T get(const T& fallback) const {
        const T* p = std::get_if<T>(&data_);
        return p ? *p : fallback;
    }
    std::variant<std::monostate, bool, int32_t, float, std::string, Bytes, engine::Vector3,
                 engine::Quaternion>
        data_;
};

using Values = std::vector<NetValue>;
// Custom properties of a room or player, by key.
using Properties = std::map<std::string, NetValue>;

// Applies `changes` to `target` key by key: a null value deletes the key.
void MergeProperties(Properties& target, const Properties& changes);
// True when every entry of `expected` is present in `actual` with an equal value.
bool PropertiesMatch(const Properties& actual, const Properties& expected);
std::string ToString(const Properties& properties);

}  // namespace engine::net
