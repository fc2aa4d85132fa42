// The packed car and wheel records: sizes, exact bytes, clamping, round trips and refusal of
// records a peer could send to hurt us.
#include "engine/bitpack/CarRecords.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Packs car and wheel records through FloatQuantizer and BitBuffer and checks them by size, by
// literal bytes, against a second packer written here, and by unpacking. A car's position travels
// as three raw 32-bit floats, while its rotation and velocity, and all wheel values, travel as
// quantiser codes. Both ends must therefore use the same minimum, maximum and precision. Values
// outside the range are clamped and logged, which is why several tests hold a LogCapture. Make
// expects arguments that Create accepts.
FloatQuantizer Make(float minimum, float maximum, float precision) {
    return *FloatQuantizer::Create(minimum, maximum, precision);
}

// An independent model of the layout: a list of bits, least significant first, then the marker.
Bytes ReferencePack(const std::vector<std::pair<uint32_t, int>>& fields) {
    // One entry per bit is slow but leaves no word handling to get wrong. Rounding up after the
    // marker is added gives the size: 187 data bits and the marker make 188, so 24 bytes.
    std::vector<bool> bits;
    for (auto [value, width] : fields)
        for (int k = 0; k < width; ++k) bits.push_back(((value >> k) & 1u) != 0);
    bits.push_back(true);
    Bytes out((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) out[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    return out;
}

// The position lies far outside the quantiser ranges used below on purpose, as it must come
// through unclamped; the velocity fits -50 to 50 but not -1 to 1.
const CarRecord kCar{{12.5f, -3.25f, 1024.125f}, {0.1f, -0.7f, 0.05f, 0.7f}, {-20.0f, 0.5f, 33.3f}};

TEST(CarRecords, SizesFollowTheFieldWidths) {
    LogCapture quiet;  // narrow ranges clamp the sample record
    for (int bits : {1, 8, 13, 16, 31, 32}) {
        // A step of 2^-(bits-1) over a range of 1 gives 2^(bits-1) steps, whose highest code needs
        // exactly that many bits: for 8 bits, 128 steps and codes 0 to 128.
        const FloatQuantizer q = Make(0, 1, static_cast<float>(std::ldexp(1.0, -(bits - 1))));
        ASSERT_EQ(q.Bits(), bits);
        Bytes car, wheels;
        PackCarRecord(kCar, q, car);
        PackWheelRecord(WheelRecord{}, q, wheels);
        EXPECT_EQ(car.size(), (96 + 7 * static_cast<size_t>(bits)) / 8 + 1) << bits;
        EXPECT_EQ(wheels.size(), (18 * static_cast<size_t>(bits)) / 8 + 1) << bits;
    }
    Bytes car;
    // 100 / 0.002 = 50000 steps need 16 bits, so 96 + 7 * 16 = 208 bits, or 26 bytes, and one more
    // for the marker.
    PackCarRecord(kCar, Make(-50, 50, 0.002f), car);
    EXPECT_EQ(car.size(), 27u);
}

TEST(CarRecords, CarRecordBytesAreFixed) {
    const FloatQuantizer q = Make(0, 255, 1);  // 8 bits: each quantised field is one byte
    const CarRecord record{{1, 2, -3}, {0, 1, 2, 3}, {250, 255, 300}};
    Bytes bytes;
    LogCapture quiet;  // 300 is clamped
    PackCarRecord(record, q, bytes);
    // Twelve bytes of position, four of rotation stored as given without normalising, then FA, FF
    // and the clamped 300 as FF, and the marker byte.
    EXPECT_EQ(bytes, (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
                            0x40, 0xC0, 0x00, 0x01, 0x02, 0x03, 0xFA, 0xFF, 0xFF, 0x01}));
}

TEST(CarRecords, UnalignedFieldsMatchTheBitModel) {
    // 8191 steps use codes 0 to 8191, which fill 13 bits, so most fields start in the middle of a
    // byte.
    const FloatQuantizer q = Make(-1, 1, 2.0f / 8191.0f);  // 13 bits
    ASSERT_EQ(q.Bits(), 13);
    std::vector<std::pair<uint32_t, int>> fields;
    const std::vector<float> values = CarRecordValues(kCar);
    // The codes come from the quantiser itself, so this compares only where the bits are placed;
    // the rounding is checked by the round trips.
    for (size_t i = 0; i < values.size(); ++i)
        fields.push_back(i < 3 ? std::pair{std::bit_cast<uint32_t>(values[i]), 32}
                               : std::pair{q.Encode(values[i]), 13});
    Bytes bytes;
    LogCapture quiet;  // the velocities are clamped
    PackCarRecord(kCar, q, bytes);
    EXPECT_EQ(bytes, ReferencePack(fields));

    WheelRecord wheels;
    wheels.frontLeftRotation = {0.1f, 0.2f, 0.3f, 0.9f};
    wheels.frontLeftY = -0.35f;
    wheels.rearRightRotation = {-0.5f, 0.5f, -0.5f, 0.5f};
    fields.clear();
    for (float v : WheelRecordValues(wheels)) fields.push_back({q.Encode(v), 13});
    // The vector still holds the car record, so packing has to replace its contents and not append
    // to them.
    PackWheelRecord(wheels, q, bytes);
    EXPECT_EQ(bytes, ReferencePack(fields));
}

TEST(CarRecords, RoundTripWithinPrecisionAndPositionExact) {
    const FloatQuantizer q = Make(-50, 50, 0.002f);
    const CarRecord records[] = {
        kCar,
        {{0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0}},
        {{-1e6f, 3.4e38f, -1e-30f}, {0.5f, 0.5f, 0.5f, 0.5f}, {-49.9f, 0.001f, 49.999f}},
        {{7, 8, 9}, {-0.70710678f, 0, 0, 0.70710678f}, {-50, 50, -0.0011f}},
    };
    // One buffer serves every pack and unpack in the loop, so bits left from one record would
    // spoil the next.
    BitBuffer serializer;
    for (const auto& record : records) {
        Bytes bytes;
        PackCarRecord(serializer, record, q, bytes);
        CarRecord back;
        ASSERT_EQ(UnpackCarRecord(serializer, bytes, static_cast<int64_t>(bytes.size()), q, back),
                  UnpackError::None);
        const std::vector<float> sent = CarRecordValues(record), got = CarRecordValues(back);
        // Compared as bit patterns, since positions must arrive unchanged even at 3.4e38.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(sent[i]));
        // Half a step of 0.002 is the largest rounding error. For example, -0.0011 lies nearest to
        // -0.002, an error of 0.0009; going to 0 instead would miss by 0.0011 and fail.
        for (size_t i = 3; i < sent.size(); ++i) EXPECT_NEAR(got[i], sent[i], 0.001 + 1e-6) << i;
    }
}

TEST(CarRecords, WheelRoundTripAndClamping) {
    const FloatQuantizer q = Make(-1, 1, 0.0001f);
    WheelRecord wheels;
    wheels.frontLeftRotation = {0.0871557f, 0, 0, 0.9961947f};
    wheels.frontLeftY = -0.42f;
    wheels.frontRightRotation = {0.0871557f, 0.1f, 0, 0.99f};
    wheels.rearLeftRotation = {-1, 1, -1.5f, 2};  // beyond the range: clamped
    wheels.rearLeftY = -0.38f;
    wheels.rearRightRotation = {-0.25f, 0.25f, 0.75f, -0.5f};
    Bytes bytes;
    LogCapture quiet;
    PackWheelRecord(wheels, q, bytes);
    WheelRecord back;
    ASSERT_EQ(UnpackWheelRecord(bytes, static_cast<int64_t>(bytes.size()), q, back),
              UnpackError::None);
    const std::vector<float> sent = WheelRecordValues(wheels), got = WheelRecordValues(back);
    ASSERT_EQ(got.size(), kWheelRecordValues);
    // The expected value is clamped first, then allowed half a step of 0.0001, so -1.5 has to come
    // back as -1.
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_NEAR(got[i], std::clamp(sent[i], -1.0f, 1.0f), 0.00005 + 1e-7) << i;
    EXPECT_EQ(back.rearLeftRotation.x, -1.0f);  // the minimum reads back exactly
    EXPECT_EQ(back.rearLeftRotation.y, 1.0f);
    EXPECT_EQ(back.rearLeftRotation.w, 1.0f);
}

TEST(CarRecords, RefusesHostileRecordsAndKeepsTheLastGoodOne) {
    const FloatQuantizer q = Make(-50, 50, 0.002f);
    Bytes good;
    PackCarRecord(kCar, q, good);
    ASSERT_EQ(good.size(), 27u);

    Bytes shortRecord(good.begin(), good.begin() + 20);
    shortRecord.back() = 0x01;  // a valid marker, but only 152 data bits
    // The good record's 208 data bits end on a byte boundary, so its last byte holds the marker
    // alone and zeroing it removes the marker.
    Bytes noMarker = good;
    noMarker.back() = 0;
    // Position floats are sent raw, so a NaN or an infinity can really arrive on the wire and has
    // to be refused on unpacking.
    Bytes nanPosition, infPosition;
    PackCarRecord({{std::numeric_limits<float>::quiet_NaN(), 0, 0}, {}, {}}, q, nanPosition);
    PackCarRecord({{0, 0, -std::numeric_limits<float>::infinity()}, {}, {}}, q, infPosition);

    const struct {
        const char* name;
        Bytes array;
        int64_t length;
        UnpackError error;
    } cases[] = {
        {"length 0", good, 0, UnpackError::EmptyRecord},
        {"negative length", good, -27, UnpackError::EmptyRecord},
        {"length beyond array", good, 28, UnpackError::LengthBeyondArray},
        {"no end marker", noMarker, 27, UnpackError::NoEndMarker},
        {"too few bits", shortRecord, 20, UnpackError::TooFewBits},
        {"one byte", {0x80}, 1, UnpackError::TooFewBits},
        {"NaN position", nanPosition, 27, UnpackError::NonFiniteValue},
        {"infinite position", infPosition, 27, UnpackError::NonFiniteValue},
    };
    // Starts as the last good record. The checks look at position.x and velocity.z, the first and
    // last fields, so that a partly written record would show at either end.
    CarRecord current = kCar;
    for (const auto& c : cases) {
        EXPECT_EQ(UnpackCarRecord(c.array, c.length, q, current), c.error) << c.name;
        EXPECT_EQ(current.position.x, kCar.position.x) << c.name;
        EXPECT_EQ(current.velocity.z, kCar.velocity.z) << c.name;
    }

    WheelRecord wheels;
    wheels.frontLeftY = 0.25f;
    Bytes packedWheels;
    PackWheelRecord(wheels, q, packedWheels);
    Bytes truncated(packedWheels.begin(), packedWheels.end() - 2);
    // 18 fields of 16 bits need 288. The record is cut from 37 bytes to 35, and setting the top
    // bit puts the marker there, leaving 34 * 8 + 7 = 279: well formed but too short.
    truncated.back() |= 0x80;
    EXPECT_EQ(UnpackWheelRecord(truncated, static_cast<int64_t>(truncated.size()), q, wheels),
              UnpackError::TooFewBits);
    EXPECT_EQ(UnpackWheelRecord(packedWheels, 0, q, wheels), UnpackError::EmptyRecord);
    EXPECT_EQ(wheels.frontLeftY, 0.25f);
}

}  // namespace
}  // namespace engine
