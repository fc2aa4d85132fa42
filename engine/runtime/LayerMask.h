#pragma once
// A set of layers (bit i = layer i), as queries and trigger zones take them, and the hooks that
// turn layer names into numbers and back. The layer table's owner (physics, from
// data/layers.json) installs the hooks; numbers 0-31 are always accepted.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
public:
    using Resolver = std::function<int(const std::string& name)>;  // -1 when unknown
    using Namer = std::function<std::string(int layer)>;           // "" when unnamed
    static void SetResolver(Resolver resolver);
    static void SetNamer(Namer namer);
    static int Resolve(const std::string& name);
    static std::string Name(int layer);
};

struct LayerMask {
    int value = 0;

    bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(value) >> layer) & 1u);
    }
    uint32_t bits() const { return static_cast<uint32_t>(value); }
    bool operator==(const LayerMask&) const = default;

    static int NameToLayer(std::string_view name) { return LayerNames::Resolve(std::string(name)); }
    static std::string LayerToName(int layer) { return LayerNames::Name(layer); }
    // Mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static uint32_t GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
};

}  // namespace engine
