#pragma once
// The 32 object layers: their names and which pairs of layers collide, read from
// data/layers.json on first use. A missing or malformed file is logged and the built-in
// names with an all-collide matrix are used instead.
//
// File format:
//   { "layers": ["Default", "TransparentFX", ...up to 32 names, "" for unused],
//     "ignoreCollisions": [["Pedestrian", "Traffic"], ...] }
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/runtime/LayerMask.h"

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;

    // Loads the table from `path` now. Returns false (and keeps the defaults) when the file
    // is missing or malformed; the reason is logged.
    static bool Load(const std::string& path);
    // Where the table is read from on first use (default: data/layers.json, searched in the
    // working directory and then in the source tree's data folder).
    static void SetPath(const std::string& path);
    // Back to the built-in defaults; the file is read again on next use.
    static void Reset();

    static const std::string& Name(int layer);  // "" for unnamed or out of range
    static int Find(std::string_view name);     // -1 when no layer has this name
    static bool Collides(int a, int b);
    static uint32_t CollisionMask(int layer);  // bit i set: collides with layer i
    // Run-time change of the matrix (symmetric); bumps version().
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // Changes on every load or matrix edit, so physics can refresh its pairs.
    static uint32_t version();
};

}  // namespace engine
