#pragma once
// The bit-packing serializer. Values go into a stream of 32-bit words, least significant bit
// first: bit k of a value lands at stream bit (position + k), and stream bit p is bit (p % 32) of
// word (p / 32). Packing appends an end-marker bit 1 and emits just enough bytes (each word's
// bytes lowest first); unpacking finds the data length again from the highest set bit of the
// last byte. Peers exchange this layout, so it must not change.
//
// One buffer is meant to be shared and reused: Clear, write, Pack on the sending side; Unpack,
// read on the receiving side.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitpack/Quantizer.h"

namespace engine {

// Why a packed record was refused. Records come from other players, so every failure is a
// reason, never a crash or a read past the end.
enum class UnpackError {
    None,
    EmptyRecord,        // length 0 or negative
    LengthBeyondArray,  // the stated length is larger than the byte array
    NoEndMarker,        // the last byte is 0
    TooFewBits,         // fewer data bits than the record's fields need
    NonFiniteValue,     // a field decodes to NaN or infinity
};

const char* UnpackErrorText(UnpackError error);

class BitBuffer {
public:
    BitBuffer();

    // --- writing ---
    void Clear();
    // Writes the low `bits` bits of value (1 <= bits <= 32).
    void WriteBits(uint32_t value, int bits);
    // The float's IEEE-754 pattern, 32 bits.
    void WriteFloat(float value);
    void Write(float value, const FloatQuantizer& quantizer);
    void Write(int32_t value, const IntQuantizer& quantizer);
    size_t BitsWritten() const { return writeBits_; }
    // What has been written plus the end marker: (BitsWritten() / 8) + 1 bytes. Leaves the
    // buffer as it was, so packing twice gives the same bytes.
    void Pack(std::vector<uint8_t>& out) const;

    // --- reading ---
    // Takes the first `length` bytes of `array`. On failure nothing is readable.
    UnpackError Unpack(std::span<const uint8_t> array, int64_t length);
    UnpackError Unpack(std::span<const uint8_t> array) {
        return Unpack(array, static_cast<int64_t>(array.size()));
    }
    size_t DataBits() const { return dataBits_; }
    size_t BitsLeft() const { return dataBits_ - readBits_; }
    // Each read fails (returns false, leaves `value` alone) when it would pass the data's end.
    bool ReadBits(int bits, uint32_t& value);
    bool ReadFloat(float& value);
    bool Read(const FloatQuantizer& quantizer, float& value);
    bool Read(const IntQuantizer& quantizer, int32_t& value);

    size_t WordCapacity() const { return words_.size(); }

private:
    void Reserve(size_t endBit);
    uint32_t Peek(size_t position, int bits) const;

    std::vector<uint32_t> words_;
    size_t writeBits_ = 0;
    size_t dataBits_ = 0;
    size_t readBits_ = 0;
};

}  // namespace engine
