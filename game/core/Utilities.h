#pragma once
// Small game-wide helpers.

#include "engine/runtime/Math.h"

namespace game::Utilities {

// True when bit `layer` of `mask` is set; the layer is taken modulo 32 (33 tests bit 1), so the
// shift is never 32 or more, nor negative.
inline bool IsMaskContainsLayer(int mask, int layer) {
    return ((static_cast<unsigned>(mask) >> (static_cast<unsigned>(layer) & 31u)) & 1u) != 0;
}

// The length of from - to.
inline float Distance(engine::Vector3 from, engine::Vector3 to) {
    return (from - to).magnitude();
}

// Deletes every stored key: all progress, settings and flags. Committed with the frame.
void ClearPrefs();

}  // namespace game::Utilities
