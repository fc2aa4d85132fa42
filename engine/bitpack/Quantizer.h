#pragma once
// Quantisers map a value range onto a fixed number of bits for the bit-packing serializer.
// Both are refused at creation when their settings make no sense or need more than 32 bits, so
// a quantiser that exists always encodes into 1..32 bits and always decodes to a finite value.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class FloatQuantizer {
public:
    // Steps Q = trunc((maximum - minimum) / precision + 0.5); bits = floor(log2(Q)) + 1 (1 when
    // Q is 0). Refused (nullopt, reason in *error) for non-finite settings, precision <= 0,
    // maximum < minimum, or more than 32 bits.
    static std::optional<FloatQuantizer> Create(float minimum, float maximum, float precision,
                                                std::string* error = nullptr);

    float Minimum() const { return minimum_; }
    float Maximum() const { return maximum_; }
    float Precision() const { return precision_; }
    int Bits() const { return bits_; }
    uint32_t Steps() const { return steps_; }

    // Clamps into [minimum, maximum] (debug builds warn); NaN is written as the minimum. The
    // result never exceeds Steps(), so the maximum cannot wrap round to 0 through the bit mask.
    uint32_t Encode(float value) const;
    // minimum + precision * stored, clamped into [minimum, maximum]; Steps() and above read as
    // exactly the maximum.
    float Decode(uint32_t stored) const;

private:
    FloatQuantizer(float minimum, float maximum, float precision, uint32_t steps, int bits)
        : minimum_(minimum), maximum_(maximum), precision_(precision), steps_(steps), bits_(bits) {}

    float minimum_;
    float maximum_;
    float precision_;
    uint32_t steps_;
    int bits_;
};

class IntQuantizer {
public:
    // Bits for (maximum - minimum), at least 1. Refused when maximum < minimum.
    static std::optional<IntQuantizer> Create(int32_t minimum, int32_t maximum,
                                              std::string* error = nullptr);

    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }
    int Bits() const { return bits_; }

    uint32_t Encode(int32_t value) const;   // clamped into [minimum, maximum]
    int32_t Decode(uint32_t stored) const;  // clamped into [minimum, maximum]

private:
    IntQuantizer(int32_t minimum, int32_t maximum, int bits)
        : minimum_(minimum), maximum_(maximum), bits_(bits) {}

    int32_t minimum_;
    int32_t maximum_;
    int bits_;
};

}  // namespace engine
