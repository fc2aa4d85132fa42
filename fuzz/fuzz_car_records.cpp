// Feeds hostile bytes to the packed car and wheel record readers. The first byte picks a
// quantiser and how the stated length relates to the array; the rest is the record. A record
// that is accepted must hold finite values inside the quantiser's range, and packing what was
// read must read back to the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/bitpack/CarRecords.h"

namespace {

const engine::FloatQuantizer& PickQuantizer(uint8_t selector) {
    static const engine::FloatQuantizer quantizers[] = {
        *engine::FloatQuantizer::Create(-50.0f, 50.0f, 0.002f),     // 16 bits
        *engine::FloatQuantizer::Create(-1.0f, 1.0f, 1.0f),         // 2 bits
        *engine::FloatQuantizer::Create(0.0f, 0.0f, 1.0f),          // 1 bit
        *engine::FloatQuantizer::Create(-1000.0f, 1000.0f, 1e-6f),  // 31 bits
    };
    return quantizers[selector % 4];
}

int64_t StatedLength(uint8_t selector, size_t size) {
    const auto n = static_cast<int64_t>(size);
    switch ((selector >> 2) % 4) {
        case 0:
            return n;
        case 1:
            return n - (selector >> 4);  // shorter than the array, possibly 0 or negative
        case 2:
            return n + 1 + (selector >> 4);  // claims more bytes than were sent
        default:
            return -n;
    }
}

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckValues(const std::vector<float>& values, size_t rawCount,
                 const engine::FloatQuantizer& q) {
    for (size_t i = 0; i < values.size(); ++i) {
        Check(std::isfinite(values[i]));
        if (i >= rawCount) Check(values[i] >= q.Minimum() && values[i] <= q.Maximum());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const uint8_t selector = data[0];
    const engine::FloatQuantizer& q = PickQuantizer(selector);
    const std::span<const uint8_t> array(data + 1, size - 1);
    const int64_t length = StatedLength(selector, array.size());

    engine::BitBuffer serializer;  // shared by both readers, as in a scene
    std::vector<uint8_t> repacked;

    engine::CarRecord car;
    if (engine::UnpackCarRecord(serializer, array, length, q, car) == engine::UnpackError::None) {
        const std::vector<float> values = engine::CarRecordValues(car);
        CheckValues(values, 3, q);
        engine::PackCarRecord(serializer, car, q, repacked);
        Check(repacked.size() == engine::CarRecordBits(q) / 8 + 1);
        engine::CarRecord again;
        Check(engine::UnpackCarRecord(serializer, repacked, static_cast<int64_t>(repacked.size()),
                                      q, again) == engine::UnpackError::None);
        Check(engine::CarRecordValues(again) == values);
    }

    engine::WheelRecord wheels;
    if (engine::UnpackWheelRecord(serializer, array, length, q, wheels) ==
        engine::UnpackError::None) {
        const std::vector<float> values = engine::WheelRecordValues(wheels);
        CheckValues(values, 0, q);
        engine::PackWheelRecord(serializer, wheels, q, repacked);
        engine::WheelRecord again;
        Check(engine::UnpackWheelRecord(serializer, repacked, static_cast<int64_t>(repacked.size()),
                                        q, again) == engine::UnpackError::None);
        Check(engine::WheelRecordValues(again) == values);
    }
    return 0;
}
