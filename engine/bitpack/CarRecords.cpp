/*
 * Converts car and wheel records to packed bytes and back through a flat list of floats. Packing
 * flattens the record, writes the list and adds the end marker; unpacking checks the length, reads
 * the list and rebuilds the record only if every value is usable. The list order is the order on
 * the wire, so each flattening function and its FromValues partner must change together. The
 * quantizer's settings are not in the bytes, so both ends need the same ones.
 */
#include "engine/bitpack/CarRecords.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Counts the position's x, y and z. They must stay at the front of the list, because raw and
// quantised values are told apart by index alone.
constexpr size_t kRawCarFloats = 3;

// Appends in x, y, z, w order, which TakeQuaternion relies on.
void PutQuaternion(std::vector<float>& v, const Quaternion& q) {
    v.insert(v.end(), {q.x, q.y, q.z, q.w});
}

// Has no range check; callers pass fixed offsets that leave four values inside the record.
Quaternion TakeQuaternion(std::span<const float> v, size_t at) {
    return {v[at], v[at + 1], v[at + 2], v[at + 3]};
}

// Matters for the raw floats, whose 32 bits can spell NaN or infinity; quantised values decode to
// finite ones.
bool AllFinite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float f) { return std::isfinite(f); });
}

// Raw floats first (the car's position), quantised values after, in record order.
void WriteValues(BitBuffer& serializer, const std::vector<float>& values, size_t rawCount,
                 const FloatQuantizer& quantizer) {
    serializer.Clear();
    for (size_t i = 0; i < values.size(); ++i) {
        if (i < rawCount)
            serializer.WriteFloat(values[i]);
        else
            serializer.Write(values[i], quantizer);
    }
}

// Returns None only after filling `values` with exactly `count` finite numbers. After an error the
// list may be untouched or hold rejected values, so callers must ignore it.
UnpackError ReadValues(BitBuffer& serializer, std::span<const uint8_t> array, int64_t length,
                       size_t count, size_t rawCount, const FloatQuantizer& quantizer,
                       std::vector<float>& values) {
    if (UnpackError e = serializer.Unpack(array, length); e != UnpackError::None) return e;
    const size_t needed =
        32 * rawCount + static_cast<size_t>(quantizer.Bits()) * (count - rawCount);
    // Only a shortage is refused; extra bits after the last field are ignored.
    if (serializer.DataBits() < needed) return UnpackError::TooFewBits;
    values.assign(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const bool ok =
            i < rawCount ? serializer.ReadFloat(values[i]) : serializer.Read(quantizer, values[i]);
        if (!ok) return UnpackError::TooFewBits;
    }
    if (!AllFinite(values)) return UnpackError::NonFiniteValue;
    return UnpackError::None;
}

}  // namespace

// With a 12-bit quantizer this is 96 + 84 = 180 bits, which Pack turns into 23 bytes.
size_t CarRecordBits(const FloatQuantizer& quantizer) {
    return 32 * kRawCarFloats +
           static_cast<size_t>(quantizer.Bits()) * (kCarRecordValues - kRawCarFloats);
}

// With 12 bits this is 216, exactly 27 bytes, so the end marker needs a 28th.
size_t WheelRecordBits(const FloatQuantizer& quantizer) {
    return static_cast<size_t>(quantizer.Bits()) * kWheelRecordValues;
}

// List layout: 0-2 position, 3-6 rotation, 7-9 velocity.
std::vector<float> CarRecordValues(const CarRecord& r) {
    std::vector<float> v{r.position.x, r.position.y, r.position.z};
    PutQuaternion(v, r.rotation);
    v.insert(v.end(), {r.velocity.x, r.velocity.y, r.velocity.z});
    return v;
}

CarRecord CarRecordFromValues(std::span<const float, kCarRecordValues> v) {
    CarRecord r;
    r.position = {v[0], v[1], v[2]};
    r.rotation = TakeQuaternion(v, 3);
    r.velocity = {v[7], v[8], v[9]};
    return r;
}

// List layout: 0-3 front left rotation, 4 its height, 5-8 front right, 9-12 rear left, 13 its
// height, 14-17 rear right.
std::vector<float> WheelRecordValues(const WheelRecord& r) {
    std::vector<float> v;
    v.reserve(kWheelRecordValues);
    PutQuaternion(v, r.frontLeftRotation);
    v.push_back(r.frontLeftY);
    PutQuaternion(v, r.frontRightRotation);
    PutQuaternion(v, r.rearLeftRotation);
    v.push_back(r.rearLeftY);
    PutQuaternion(v, r.rearRightRotation);
    return v;
}

WheelRecord WheelRecordFromValues(std::span<const float, kWheelRecordValues> v) {
    WheelRecord r;
    r.frontLeftRotation = TakeQuaternion(v, 0);
    r.frontLeftY = v[4];
    r.frontRightRotation = TakeQuaternion(v, 5);
    r.rearLeftRotation = TakeQuaternion(v, 9);
    r.rearLeftY = v[13];
    r.rearRightRotation = TakeQuaternion(v, 14);
    return r;
}

void PackCarRecord(BitBuffer& serializer, const CarRecord& record, const FloatQuantizer& quantizer,
                   std::vector<uint8_t>& out) {
    // Position skips the quantizer, so it is not clamped to the quantizer's range as rotation and
    // velocity are.
    WriteValues(serializer, CarRecordValues(record), kRawCarFloats, quantizer);
    serializer.Pack(out);
}

void PackCarRecord(const CarRecord& record, const FloatQuantizer& quantizer,
                   std::vector<uint8_t>& out) {
    // Allocates a buffer for each call; frequent senders can pass their own to the other overload.
    BitBuffer serializer;
    PackCarRecord(serializer, record, quantizer, out);
}

void PackWheelRecord(BitBuffer& serializer, const WheelRecord& record,
                     const FloatQuantizer& quantizer, std::vector<uint8_t>& out) {
    // A raw count of 0 sends the wheel heights through the quantizer too, so a height outside its
    // range arrives clamped.
    WriteValues(serializer, WheelRecordValues(record), 0, quantizer);
    serializer.Pack(out);
}

void PackWheelRecord(const WheelRecord& record, const FloatQuantizer& quantizer,
                     std::vector<uint8_t>& out) {
    BitBuffer serializer;
    PackWheelRecord(serializer, record, quantizer, out);
}

UnpackError UnpackCarRecord(BitBuffer& serializer, std::span<const uint8_t> array, int64_t length,
                            const FloatQuantizer& quantizer, CarRecord& out) {
    std::vector<float> values;
    const UnpackError e =
        ReadValues(serializer, array, length, kCarRecordValues, kRawCarFloats, quantizer, values);
    // The fixed-size span needs ten values to be there, and None guarantees that ReadValues stored
    // them.
    if (e == UnpackError::None)
        out = CarRecordFromValues(
            std::span<const float, kCarRecordValues>(values.data(), kCarRecordValues));
    return e;
}

UnpackError UnpackCarRecord(std::span<const uint8_t> array, int64_t length,
                            const FloatQuantizer& quantizer, CarRecord& out) {
    // The buffer can be local because the record is copied out before it goes away.
    BitBuffer serializer;
    return UnpackCarRecord(serializer, array, length, quantizer, out);
}

UnpackError UnpackWheelRecord(BitBuffer& serializer, std::span<const uint8_t> array, int64_t length,
                              const FloatQuantizer& quantizer, WheelRecord& out) {
    std::vector<float> values;
    const UnpackError e =
        ReadValues(serializer, array, length, kWheelRecordValues, 0, quantizer, values);
    // As for the car, None means that all 18 values are present, so the span covers real elements.
    if (e == UnpackError::None)
        out = WheelRecordFromValues(
            std::span<const float, kWheelRecordValues>(values.data(), kWheelRecordValues));
    return e;
}

UnpackError UnpackWheelRecord(std::span<const uint8_t> array, int64_t length,
                              const FloatQuantizer& quantizer, WheelRecord& out) {
    // Starts with an empty buffer; the overload that takes one reuses its storage but loses
    // whatever it held.
    BitBuffer serializer;
    return UnpackWheelRecord(serializer, array, length, quantizer, out);
}

}  // namespace engine
