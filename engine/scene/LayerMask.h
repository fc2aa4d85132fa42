#pragma once
// A set of layers (bit i = layer i), as queries and trigger zones take them, and the hook that
// turns layer names in scene data into numbers.
#include <functional>
#include <string>

namespace engine {

struct LayerMask {
    int value = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
    bool operator==(const LayerMask&) const = default;
};

// Scene data may name layers ("Car", "Ground"); whoever owns the layer table (physics) sets the
// resolver. Numbers 0-31 are always accepted.
class LayerNames {
public:
    using Resolver = std::function<int(const std::string& name)>;  // -1 when unknown
    static void SetResolver(Resolver resolver);
    static int Resolve(const std::string& name);
};

}  // namespace engine
