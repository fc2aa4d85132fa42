#pragma once
// One stored preference: a 32-bit integer, a 32-bit float or a string, as the store keeps them.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class PrefKind : int { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int32_t, float, std::string>;

inline PrefKind KindOf(const PrefValue& v) {
    return static_cast<PrefKind>(v.index());
}

// "int", "float", "string": the names the save format and the tool use.
inline const char* PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::String:
            return "string";
    }
    return "?";
}

}  // namespace engine
