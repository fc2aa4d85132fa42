#pragma once
// Our strings are UTF-8; a few stored formats count UTF-16 code units (hashed keys, string
// array lengths). Invalid UTF-8 becomes U+FFFD, one per bad byte; unpaired surrogates likewise.
#include <string>
#include <string_view>

namespace game {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
size_t Utf16Length(std::string_view text);

}  // namespace game
