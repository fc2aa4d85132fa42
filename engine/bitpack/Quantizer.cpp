#include "engine/bitpack/Quantizer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

constexpr double kMaxSteps = 4294967295.0;  // the most a 32-bit field can hold

void SetError(std::string* error, const char* reason) {
    if (error) *error = reason;
}

int BitsFor(uint64_t steps) {
    return steps == 0 ? 1 : static_cast<int>(std::bit_width(steps));
}

void WarnClamping([[maybe_unused]] float value, [[maybe_unused]] float minimum,
                  [[maybe_unused]] float maximum) {
#ifndef NDEBUG
    Log::Warning("Clamping value " + FloatToString(value) + " to [" + FloatToString(minimum) + "," +
                 FloatToString(maximum) + "]");
#endif
}

}  // namespace

std::optional<FloatQuantizer> FloatQuantizer::Create(float minimum, float maximum, float precision,
                                                     std::string* error) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(precision)) {
        SetError(error, "quantizer settings must be finite numbers");
        return std::nullopt;
    }
    if (precision <= 0) {
        SetError(error, "quantizer precision must be greater than 0");
        return std::nullopt;
    }
    if (maximum < minimum) {
        SetError(error, "quantizer maximum is below its minimum");
        return std::nullopt;
    }
    // Double arithmetic: the float difference of a wide range can overflow.
    const double steps =
        std::trunc((static_cast<double>(maximum) - minimum) / static_cast<double>(precision) + 0.5);
    if (!(steps <= kMaxSteps)) {
        SetError(error, "quantizer range and precision need more than 32 bits");
        return std::nullopt;
    }
    const auto q = static_cast<uint32_t>(steps);
    return FloatQuantizer(minimum, maximum, precision, q, BitsFor(q));
}

uint32_t FloatQuantizer::Encode(float value) const {
    double v = value;
    if (std::isnan(value)) {
        WarnClamping(value, minimum_, maximum_);
        v = minimum_;
    } else if (value < minimum_ || value > maximum_) {
        WarnClamping(value, minimum_, maximum_);
        v = std::clamp(v, static_cast<double>(minimum_), static_cast<double>(maximum_));
    }
    const double stored = std::trunc((v - minimum_) * (1.0 / precision_) + 0.5);
    // Rounding through the reciprocal can land one step above Steps(); masking that to the field
    // width would turn the maximum into 0.
    if (stored >= static_cast<double>(steps_)) return steps_;
    if (stored <= 0) return 0;
    return static_cast<uint32_t>(stored);
}

float FloatQuantizer::Decode(uint32_t stored) const {
    // The top code is the maximum itself: m + p * Q only comes within half a step of it when the
    // precision is not exact in binary, and a clamped maximum should read back as the maximum.
    if (stored >= steps_) return maximum_;
    const double v = static_cast<double>(minimum_) + static_cast<double>(precision_) * stored;
    return static_cast<float>(
        std::clamp(v, static_cast<double>(minimum_), static_cast<double>(maximum_)));
}

std::optional<IntQuantizer> IntQuantizer::Create(int32_t minimum, int32_t maximum,
                                                 std::string* error) {
    if (maximum < minimum) {
        SetError(error, "quantizer maximum is below its minimum");
        return std::nullopt;
    }
    const auto range = static_cast<uint64_t>(static_cast<int64_t>(maximum) - minimum);
    return IntQuantizer(minimum, maximum, BitsFor(range));
}

uint32_t IntQuantizer::Encode(int32_t value) const {
    const int32_t v = std::clamp(value, minimum_, maximum_);
    return static_cast<uint32_t>(static_cast<int64_t>(v) - minimum_);
}

int32_t IntQuantizer::Decode(uint32_t stored) const {
    const int64_t v = static_cast<int64_t>(minimum_) + stored;
    return static_cast<int32_t>(std::min<int64_t>(v, maximum_));
}

}  // namespace engine
