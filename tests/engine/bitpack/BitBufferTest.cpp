// The bit layout peers exchange: bit order, end marker, growth and refusal of bad records.
#include "engine/bitpack/BitBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks BitBuffer against literal bytes and then by reading its own output back. Values are
// written at chosen bit widths, Pack turns them into bytes closed by a single set bit, and Unpack
// finds that bit again to know where the data ends. Since peers must agree on this layout, a
// changed literal here means a changed wire format. Unpack reports failures by an error code,
// ReadBits by returning false.
Bytes Packed(const BitBuffer& buffer) {
    Bytes out;
    buffer.Pack(out);
    return out;
}

TEST(BitBuffer, WritesLeastSignificantBitFirstThenEndMarker) {
    BitBuffer buffer;
    buffer.WriteBits(0b101, 3);
    // The first byte takes 101 and five ones, 0xFD; the second takes the last three ones, 0x07,
    // plus the marker 0x08, giving 0x0F. BitsWritten stays 11 because the marker is not counted.
    buffer.WriteBits(0xFF, 8);
    // bits 0..2 = 1,0,1; bits 3..10 = 1; marker at bit 11.
    EXPECT_EQ(Packed(buffer), (Bytes{0xFD, 0x0F}));
    EXPECT_EQ(buffer.BitsWritten(), 11u);
}

TEST(BitBuffer, RawFloatIsItsPatternLowestByteFirst) {
    BitBuffer buffer;
    buffer.WriteFloat(1.0f);   // 0x3F800000
    buffer.WriteFloat(-3.0f);  // 0xC0400000
    // The 64 data bits fill eight bytes exactly, so the marker needs a ninth.
    EXPECT_EQ(Packed(buffer), (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x40, 0xC0, 0x01}));
}

TEST(BitBuffer, ValueOnlyKeepsItsLowBits) {
    BitBuffer buffer;
    // The low four bits are 0101 and the marker lands on bit 4, giving 0x15. Unmasked high ones
    // would spill into the bits after the field.
    buffer.WriteBits(0xFFFFFFF5u, 4);
    EXPECT_EQ(Packed(buffer), (Bytes{0x15}));
}

TEST(BitBuffer, EmptyRecordIsTheMarkerAlone) {
    BitBuffer buffer;
    EXPECT_EQ(Packed(buffer), (Bytes{0x01}));
    EXPECT_EQ(buffer.Unpack(Bytes{0x01}), UnpackError::None);
    EXPECT_EQ(buffer.DataBits(), 0u);
}

TEST(BitBuffer, ValuesStraddlingWordsReadBackInOrder) {
    BitBuffer buffer;
    // The widths add up to 113 bits. The 16-bit field crosses bit 32, the 32-bit one (bits 47 to
    // 78) crosses bit 64, and the last (82 to 112) crosses bit 96.
    const std::vector<std::pair<uint32_t, int>> fields = {
        {0x2AAAAAAAu, 30}, {0xABCDu, 16}, {1, 1}, {0xDEADBEEFu, 32}, {0x5, 3}, {0x7FFFFFFFu, 31}};
    for (auto [value, bits] : fields) buffer.WriteBits(value, bits);
    const Bytes bytes = Packed(buffer);
    EXPECT_EQ(bytes.size(), (30 + 16 + 1 + 32 + 3 + 31) / 8 + 1);

    BitBuffer reader;
    ASSERT_EQ(reader.Unpack(bytes), UnpackError::None);
    EXPECT_EQ(reader.DataBits(), 113u);
    for (auto [value, bits] : fields) {
        uint32_t got = 0;
        ASSERT_TRUE(reader.ReadBits(bits, got));
        EXPECT_EQ(got, value);
    }
    EXPECT_EQ(reader.BitsLeft(), 0u);
}

TEST(BitBuffer, PackingTwiceAndClearingLeaveNoStaleBits) {
    BitBuffer buffer;
    buffer.WriteBits(0xFFFFFFFFu, 32);
    buffer.WriteBits(0xFFFFFFFFu, 32);
    EXPECT_EQ(Packed(buffer), Packed(buffer));
    buffer.Clear();
    // Four zeros after a buffer full of ones: only the marker on bit 4 may show, so any one left
    // behind would change 0x10.
    buffer.WriteBits(0, 4);
    EXPECT_EQ(Packed(buffer), (Bytes{0x10}));
}

TEST(BitBuffer, GrowsToTwiceAndOneKeepingContent) {
    BitBuffer buffer;
    EXPECT_EQ(buffer.WordCapacity(), 8u);
    // The product wraps modulo 2^32, which is well defined for unsigned values, and the odd
    // multiplier makes every word different, so a word lost or moved while growing is noticed. 40
    // words of 4 bytes plus the marker byte give 161.
    for (uint32_t i = 0; i < 40; ++i) buffer.WriteBits(i * 2654435761u, 32);
    EXPECT_EQ(buffer.WordCapacity(), 71u);  // 8 -> 17 -> 35 -> 71
    const Bytes bytes = Packed(buffer);
    ASSERT_EQ(bytes.size(), 161u);

    BitBuffer reader;
    ASSERT_EQ(reader.Unpack(bytes), UnpackError::None);
    for (uint32_t i = 0; i < 40; ++i) {
        uint32_t got = 0;
        ASSERT_TRUE(reader.ReadBits(32, got));
        EXPECT_EQ(got, i * 2654435761u);
    }
}

TEST(BitBuffer, DataEndsBelowTheHighestSetBitOfTheLastByte) {
    // The last byte adds as many data bits as lie below its highest set bit: 0x12 has bit 4 on
    // top, so 16 + 4 = 20. In 0xFF only bit 7 is the marker and the seven ones below are data,
    // hence 23.
    const struct {
        Bytes bytes;
        size_t dataBits;
    } cases[] = {{{0xAA, 0xBB, 0x01}, 16},
                 {{0xAA, 0xBB, 0x80}, 23},
                 {{0xAA, 0xBB, 0xFF}, 23},
                 {{0xAA, 0xBB, 0x12}, 20},
                 {{0x80}, 7}};
    for (const auto& c : cases) {
        BitBuffer buffer;
        ASSERT_EQ(buffer.Unpack(c.bytes), UnpackError::None);
        EXPECT_EQ(buffer.DataBits(), c.dataBits) << int{c.bytes.back()};
    }
}

// The length is stated apart from the array and is signed and 64 bits wide, so negative and huge
// claims can be tried as well.
struct RefusedCase {
    const char* name;
    Bytes array;
    int64_t length;
    UnpackError error;
};

TEST(BitBuffer, RefusesRecordsItCannotTrust) {
    const RefusedCase cases[] = {
        {"empty array", {}, 0, UnpackError::EmptyRecord},
        {"length 0", {0x01}, 0, UnpackError::EmptyRecord},
        {"negative length", {0x01}, -4, UnpackError::EmptyRecord},
        {"length beyond array", {0xFF, 0x01}, 3, UnpackError::LengthBeyondArray},
        {"huge length", {0x01}, int64_t{1} << 40, UnpackError::LengthBeyondArray},
        {"last byte 0", {0xFF, 0x00}, 2, UnpackError::NoEndMarker},
        {"stated length ends on a 0", {0xFF, 0x00, 0x01}, 2, UnpackError::NoEndMarker},
    };
    for (const auto& c : cases) {
        BitBuffer buffer;
        // Earlier content must not survive a refusal: after the failed Unpack not even one bit can
        // be read, and the caller's value keeps its 7.
        buffer.WriteBits(0xFFFFFFFFu, 32);
        EXPECT_EQ(buffer.Unpack(c.array, c.length), c.error) << c.name;
        uint32_t value = 7;
        EXPECT_FALSE(buffer.ReadBits(1, value)) << c.name;
        EXPECT_EQ(value, 7u) << c.name;
    }
}

TEST(BitBuffer, UsesOnlyTheStatedLengthAndNeverReadsPastTheData) {
    BitBuffer buffer;
    ASSERT_EQ(buffer.Unpack(Bytes{0xAB, 0x01, 0xFF, 0xFF}, 2), UnpackError::None);
    EXPECT_EQ(buffer.DataBits(), 8u);
    uint32_t value = 0;
    // A read that asks for too much consumes nothing, which is why the full 8 bits can still be
    // read next.
    EXPECT_FALSE(buffer.ReadBits(9, value));
    ASSERT_TRUE(buffer.ReadBits(8, value));
    EXPECT_EQ(value, 0xABu);
    EXPECT_FALSE(buffer.ReadBits(1, value));
    EXPECT_EQ(value, 0xABu);
}

}  // namespace
}  // namespace engine
