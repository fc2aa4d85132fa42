#pragma once
// Per-car and profile values are stored under a hashed key: the decimal text of a signed
// 32-bit hash of the name's UTF-16 code units, the same on every run and machine.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

int32_t PrefsNameHash(std::string_view name);
std::string HashedPrefsTag(std::string_view name);

}  // namespace game
