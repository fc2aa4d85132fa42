#pragma once
// The packed records a networked car sends every serialization tick: the body's pose and
// velocity, and its wheels' local poses. Quantised fields all use the scene's float quantiser 0,
// so its range must cover quaternion components (-1..1), velocities and wheel heights.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitpack/BitBuffer.h"
#include "engine/bitpack/Quantizer.h"
#include "engine/runtime/Math.h"

namespace engine {

// World space. Position travels at full precision; rotation and velocity are quantised.
struct CarRecord {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
};

// Local wheel poses. Only the left wheels' heights are sent; the right wheels take the height of
// the left wheel on the same axle.
struct WheelRecord {
    Quaternion frontLeftRotation;
    float frontLeftY = 0;
    Quaternion frontRightRotation;
    Quaternion rearLeftRotation;
    float rearLeftY = 0;
    Quaternion rearRightRotation;
};

constexpr size_t kCarRecordValues = 10;
constexpr size_t kWheelRecordValues = 18;

// Field bits without the end marker: 3 raw floats + 7 quantised values; 18 quantised values.
size_t CarRecordBits(const FloatQuantizer& quantizer);
size_t WheelRecordBits(const FloatQuantizer& quantizer);

// The values in record order, for tools and tests.
std::vector<float> CarRecordValues(const CarRecord& record);
CarRecord CarRecordFromValues(std::span<const float, kCarRecordValues> values);
std::vector<float> WheelRecordValues(const WheelRecord& record);
WheelRecord WheelRecordFromValues(std::span<const float, kWheelRecordValues> values);

// Clear the shared serializer, write the record, pack it into `out`.
void PackCarRecord(BitBuffer& serializer, const CarRecord& record, const FloatQuantizer& quantizer,
                   std::vector<uint8_t>& out);
void PackCarRecord(const CarRecord& record, const FloatQuantizer& quantizer,
                   std::vector<uint8_t>& out);
void PackWheelRecord(BitBuffer& serializer, const WheelRecord& record,
                     const FloatQuantizer& quantizer, std::vector<uint8_t>& out);
void PackWheelRecord(const WheelRecord& record, const FloatQuantizer& quantizer,
                     std::vector<uint8_t>& out);

// `length` is the byte count sent next to the array. `out` changes only on success.
UnpackError UnpackCarRecord(BitBuffer& serializer, std::span<const uint8_t> array, int64_t length,
                            const FloatQuantizer& quantizer, CarRecord& out);
UnpackError UnpackCarRecord(std::span<const uint8_t> array, int64_t length,
                            const FloatQuantizer& quantizer, CarRecord& out);
UnpackError UnpackWheelRecord(BitBuffer& serializer, std::span<const uint8_t> array, int64_t length,
                              const FloatQuantizer& quantizer, WheelRecord& out);
UnpackError UnpackWheelRecord(std::span<const uint8_t> array, int64_t length,
                              const FloatQuantizer& quantizer, WheelRecord& out);

}  // namespace engine
