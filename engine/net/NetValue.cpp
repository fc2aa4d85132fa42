/*
 * Compares, prints and merges the typed values that properties and message arguments are made of.
 * NetValue holds one value, and its type selects how it is compared or printed. MergeProperties
 * applies a set of changes to a table, with null meaning delete, and PropertiesMatch tests a table
 * against a filter using the same equality. The text forms are meant for reading, not for parsing
 * back.
 */
#include "engine/net/NetValue.h"

#include <cstdio>
#include <cstring>

namespace engine::net {

const char* ValueTypeName(ValueType type) {
    switch (type) {
        case ValueType::Null:
            return "null";
        case ValueType::Bool:
            return "bool";
        case ValueType::Int32:
            return "int32";
        case ValueType::Float:
            return "float";
        case ValueType::String:
            return "string";
        case ValueType::ByteArray:
            return "bytes";
        case ValueType::Vector3:
            return "vector3";
        case ValueType::Quaternion:
            return "quaternion";
    }
    return "?";
}

// Different types are never equal, so int32 1 does not match float 1.0. Comparing float bits also
// makes 0.0 and -0.0 different.
bool NetValue::operator==(const NetValue& other) const {
    if (type() != other.type()) return false;
    // Floats compare by bit pattern so a NaN property still equals itself.
    switch (type()) {
        case ValueType::Float: {
            float a = ref<float>(), b = other.ref<float>();
            return std::memcmp(&a, &b, sizeof a) == 0;
        }
        default:
            return data_ == other.data_;
    }
}

static std::string Printable(const std::string& s) {
    std::string out;
    // Reading bytes as unsigned keeps those from 0x80 up out of the control range, so UTF-8 text
    // passes unchanged. A newline comes out as \x0a.
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string NetValue::ToString() const {
    // Large enough for the longest case: four %g numbers of at most 13 characters plus brackets
    // and separators.
    char buf[96];
    switch (type()) {
        case ValueType::Null:
            return "null";
        case ValueType::Bool:
            return ref<bool>() ? "true" : "false";
        case ValueType::Int32:
            return std::to_string(ref<int32_t>());
        case ValueType::Float:
            // %g keeps six significant digits, so 0.1234567 prints as 0.123457.
            std::snprintf(buf, sizeof buf, "%g", ref<float>());
            return buf;
        case ValueType::String:
            return "\"" + Printable(ref<std::string>()) + "\"";
        case ValueType::ByteArray:
            return "bytes[" + std::to_string(ref<Bytes>().size()) + "]";
        case ValueType::Vector3: {
            auto v = ref<engine::Vector3>();
            std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
            return buf;
        }
        case ValueType::Quaternion: {
            auto q = ref<engine::Quaternion>();
            std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", q.x, q.y, q.z, q.w);
            return buf;
        }
    }
    return "?";
}

// Keys not named in the changes are kept. Merging {a: null, b: 2} into {a: 1, c: 3} gives {b: 2,
// c: 3}; deleting an absent key does nothing.
void MergeProperties(Properties& target, const Properties& changes) {
    for (const auto& [key, value] : changes) {
        if (value.isNull())
            target.erase(key);
        else
            target[key] = value;
    }
}

// Extra keys in the actual table are ignored, and an empty filter matches everything.
bool PropertiesMatch(const Properties& actual, const Properties& expected) {
    for (const auto& [key, value] : expected) {
        auto it = actual.find(key);
        if (it == actual.end() || !(it->second == value)) return false;
    }
    return true;
}

std::string ToString(const Properties& properties) {
    std::string out = "{";
    for (const auto& [key, value] : properties) {
        // A size above 1 means an entry already follows the opening brace, so a separator is
        // needed.
        if (out.size() > 1) out += ", ";
        out += "\"" + Printable(key) + "\": " + value.ToString();
    }
    return out + "}";
}

}  // namespace engine::net
