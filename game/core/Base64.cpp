/*
 * Converts bytes to base64 text and back. The encoder packs three bytes into 24 bits and cuts them
 * into four 6-bit groups; the decoder shifts 6 bits in per character and takes a byte out once
 * eight have gathered. Sextet has to remain the exact inverse of kAlphabet.
 */
#include "game/core/Base64.h"

namespace game {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        // Needs no mask: v is below 2^24, so the shift leaves at most 63.
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        // One leftover byte gives two characters and two '=': 77 becomes groups 19 and 16, hence
        // "TQ==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c)) clean += c;
    // Empty text passes and decodes to an empty vector, not to null.
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // At most two '=' are taken as padding; a third stays in the data and is refused by Sextet.
    while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=')
        ++padding;
    std::vector<uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i + padding < clean.size(); ++i) {
        int v = Sextet(clean[i]);
        if (v < 0) return std::nullopt;  // includes '=' anywhere but the end
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // Over one group bits runs 6, 12, 10, 8, leaving 4, 2 and 0 after each byte taken; what
        // remains before padding is dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    return out;
}

}  // namespace game
