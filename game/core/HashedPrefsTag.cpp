#include "game/core/HashedPrefsTag.h"

#include "game/core/Utf16.h"

namespace game {

int32_t PrefsNameHash(std::string_view name) {
    // Two interleaved djb2-xor chains over the code units (unsigned arithmetic, so wrapping is
    // defined), combined; the walk stops at code unit 0.
    std::u16string units = Utf8ToUtf16(name);
    uint32_t h1 = 5381, h2 = 5381;
    for (size_t k = 0; k < units.size() && units[k] != 0; k += 2) {
        h1 = (h1 * 33u) ^ units[k];
        if (k + 1 >= units.size() || units[k + 1] == 0) break;
        h2 = (h2 * 33u) ^ units[k + 1];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

std::string HashedPrefsTag(std::string_view name) {
    return std::to_string(PrefsNameHash(name));
}

}  // namespace game
