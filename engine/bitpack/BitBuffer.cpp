/*
 * Keeps a bit stream in words_ with separate cursors for writing and reading. The float and
 * quantised forms all go through WriteBits and ReadBits, so a reader must ask for the same widths
 * in the same order as the writer. Pack copies the words out as bytes, while Unpack replaces the
 * contents and sets the length that bounds every read. Call Clear before writing a new record,
 * since writes OR into the words.
 */
#include "engine/bitpack/BitBuffer.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace engine {

namespace {

constexpr size_t kInitialWords = 8;

// A 32-bit shift of a 32-bit value is undefined, hence the separate case; 5 bits give 31.
uint32_t LowMask(int bits) {
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
}

}  // namespace

const char* UnpackErrorText(UnpackError error) {
    switch (error) {
        case UnpackError::None:
            return "ok";
        case UnpackError::EmptyRecord:
            return "record is empty";
        case UnpackError::LengthBeyondArray:
            return "record length is larger than its byte array";
        case UnpackError::NoEndMarker:
            return "record has no end marker";
        case UnpackError::TooFewBits:
            return "record is too short for its fields";
        case UnpackError::NonFiniteValue:
            return "record holds a value that is not finite";
    }
    return "unknown error";
}

BitBuffer::BitBuffer() : words_(kInitialWords, 0u) {}

void BitBuffer::Clear() {
    std::fill(words_.begin(), words_.end(), 0u);
    writeBits_ = 0;
    dataBits_ = 0;
    readBits_ = 0;
}

// endBit is one past the last bit to be written and must be at least 1. With 8 words, an endBit of
// 225 falls in word 7, the last one, so the buffer grows to 17.
void BitBuffer::Reserve(size_t endBit) {
    // Grow before a write reaches the last word, so the end marker always has room.
    while ((endBit - 1) / 32 >= words_.size() - 1) words_.resize(2 * words_.size() + 1, 0u);
}

void BitBuffer::WriteBits(uint32_t value, int bits) {
    assert(bits >= 1 && bits <= 32);
    if (bits < 1 || bits > 32) return;
    // Stray high bits would otherwise be ORed into the fields that follow.
    value &= LowMask(bits);
    Reserve(writeBits_ + static_cast<size_t>(bits));
    const size_t word = writeBits_ / 32;
    const int offset = static_cast<int>(writeBits_ % 32);
    words_[word] |= value << offset;
    // At offset 30 a 5-bit value leaves 2 bits in this word and puts the other 3 in the next.
    // Offset 0 never gets here, so the shift stays below 32.
    if (offset + bits > 32) words_[word + 1] |= value >> (32 - offset);
    writeBits_ += static_cast<size_t>(bits);
}

void BitBuffer::WriteFloat(float value) {
    // Four bytes lowest first is the same as the 32-bit pattern least significant bit first.
    WriteBits(std::bit_cast<uint32_t>(value), 32);
}

void BitBuffer::Write(float value, const FloatQuantizer& quantizer) {
    WriteBits(quantizer.Encode(value), quantizer.Bits());
}

void BitBuffer::Write(int32_t value, const IntQuantizer& quantizer) {
    WriteBits(quantizer.Encode(value), quantizer.Bits());
}

void BitBuffer::Pack(std::vector<uint8_t>& out) const {
    const size_t marker = writeBits_;
    // 20 bits take 3 bytes with the marker at bit 4 of the last; 16 bits also take 3, the last
    // holding only the marker.
    out.resize(marker / 8 + 1);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(words_[i / 4] >> (8 * (i % 4)));
    out.back() |= static_cast<uint8_t>(1u << (marker % 8));
}

UnpackError BitBuffer::Unpack(std::span<const uint8_t> array, int64_t length) {
    Clear();
    if (length <= 0) return UnpackError::EmptyRecord;
    if (static_cast<uint64_t>(length) > array.size()) return UnpackError::LengthBeyondArray;
    const auto count = static_cast<size_t>(length);
    const uint8_t last = array[count - 1];
    if (last == 0) return UnpackError::NoEndMarker;

    words_.assign(std::max(kInitialWords, count / 4 + 1), 0u);
    for (size_t i = 0; i < count; ++i)
        words_[i / 4] |= static_cast<uint32_t>(array[i]) << (8 * (i % 4));
    // Undoes Pack: 3 bytes ending in 0x10 give bit 4, so 16 + 4 = 20 data bits. The marker stays
    // in the words but lies outside dataBits_.
    const auto highest = static_cast<size_t>(std::bit_width(last) - 1);
    dataBits_ = 8 * (count - 1) + highest;
    return UnpackError::None;
}

// Checks no bounds itself; ReadBits has to compare against BitsLeft first.
uint32_t BitBuffer::Peek(size_t position, int bits) const {
    const size_t word = position / 32;
    const int offset = static_cast<int>(position % 32);
    uint32_t value = words_[word] >> offset;
    if (offset + bits > 32) value |= words_[word + 1] << (32 - offset);
    return value & LowMask(bits);
}

bool BitBuffer::ReadBits(int bits, uint32_t& value) {
    assert(bits >= 1 && bits <= 32);
    // A refused read leaves the cursor where it was, so a narrower read may still succeed.
    if (bits < 1 || bits > 32 || static_cast<size_t>(bits) > BitsLeft()) return false;
    value = Peek(readBits_, bits);
    readBits_ += static_cast<size_t>(bits);
    return true;
}

bool BitBuffer::ReadFloat(float& value) {
    uint32_t pattern = 0;
    if (!ReadBits(32, pattern)) return false;
    value = std::bit_cast<float>(pattern);
    return true;
}

bool BitBuffer::Read(const FloatQuantizer& quantizer, float& value) {
    uint32_t stored = 0;
    if (!ReadBits(quantizer.Bits(), stored)) return false;
    // A field can hold codes above the top step, such as 11 to 15 when 10 steps use 4 bits; Decode
    // reads those as the maximum.
    value = quantizer.Decode(stored);
    return true;
}

bool BitBuffer::Read(const IntQuantizer& quantizer, int32_t& value) {
    uint32_t stored = 0;
    if (!ReadBits(quantizer.Bits(), stored)) return false;
    value = quantizer.Decode(stored);
    return true;
}

}  // namespace engine
