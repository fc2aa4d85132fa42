#pragma once
// Standard base64 (RFC 4648 alphabet, = padding), the text form of every stored blob.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

std::string Base64Encode(std::span<const uint8_t> bytes);
// Null when the text is not base64. Spaces, tabs and line breaks are skipped (saves edited by
// hand or wrapped by other tools still read); the length without them must be a multiple of four.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace game
