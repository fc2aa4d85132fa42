// Float and integer quantisers: bit widths, clamping, refusal of unusable settings, round trips.
#include "engine/bitpack/Quantizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// Checks that float and integer ranges are packed into the fewest bits and read back within
// tolerance. A quantiser comes from a Create call that returns an empty optional for unusable
// settings. Encode turns a value into a step number counted from the minimum, and Decode turns
// that number back. The tests cover width, refusal, clamping on both sides and rounding error, and
// share no state.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A refused setting is reported but does not stop the test, which goes on with a 0 to 1 quantiser.
// That fallback is built on every call, even when unneeded, so its own settings must stay valid.
FloatQuantizer Make(float minimum, float maximum, float precision) {
    auto q = FloatQuantizer::Create(minimum, maximum, precision);
    EXPECT_TRUE(q.has_value()) << minimum << " " << maximum << " " << precision;
    return q.value_or(*FloatQuantizer::Create(0, 1, 1));
}

// Steps is the range divided by the precision, rounded to nearest. Codes run from 0 to steps
// inclusive, so 3 steps fit 2 bits but 4 steps make five codes and need 3.
struct WidthCase {
    float minimum, maximum, precision;
    uint32_t steps;
    int bits;
};

TEST(FloatQuantizer, BitWidthFollowsTheRoundedStepCount) {
    const WidthCase cases[] = {
        {0, 0, 1, 0, 1},  // no steps still takes one bit
        {0, 1, 1, 1, 1},
        {0, 2, 1, 2, 2},
        {0, 3, 1, 3, 2},
        {0, 4, 1, 4, 3},
        {0, 1.25f, 0.5f, 3, 2},  // 2.5 rounds up
        {0, 1, 0.45f, 2, 2},     // 2.22 rounds down
        {0, 255, 1, 255, 8},
        {-1, 1, 0.0001f, 20000, 15},
        {-50, 50, 0.002f, 50000, 16},
        {0, 1, 1.0f / 2147483648.0f, 2147483648u, 32},
    };
    for (const auto& c : cases) {
        const FloatQuantizer q = Make(c.minimum, c.maximum, c.precision);
        EXPECT_EQ(q.Steps(), c.steps) << c.maximum << "/" << c.precision;
        EXPECT_EQ(q.Bits(), c.bits) << c.maximum << "/" << c.precision;
    }
}

TEST(FloatQuantizer, RefusesSettingsItCannotEncode) {
    struct Case {
        float minimum, maximum, precision;
        const char* reason;
    };
    // The reason is matched as a part of the error text. Equal limits are allowed, so only a
    // minimum above the maximum is "below". A precision of 1/4294967296 would make 2^32 steps, one
    // more than 32 bits can hold.
    const Case cases[] = {
        {kNaN, 1, 0.1f, "finite"},
        {0, kInf, 0.1f, "finite"},
        {0, 1, kNaN, "finite"},
        {0, 1, 0, "precision"},
        {0, 1, -0.1f, "precision"},
        {1, 0, 0.1f, "below"},
        {0, 1, 1.0f / 4294967296.0f, "32 bits"},
        {-3e38f, 3e38f, 1, "32 bits"},
        {0, 1, std::numeric_limits<float>::denorm_min(), "32 bits"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(FloatQuantizer::Create(c.minimum, c.maximum, c.precision, &error).has_value())
            << c.minimum << " " << c.maximum << " " << c.precision;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(FloatQuantizer, ValuesAtOrBeyondTheRangeReadBackClamped) {
    // A power of two step divides the range into exactly 65536 steps, so the ends can be compared
    // for equality. The code 65536 itself no longer fits 16 bits, hence 17.
    const FloatQuantizer q = Make(-1, 1, 1.0f / 32768.0f);
    ASSERT_EQ(q.Bits(), 17);
    const struct {
        float value, expected;
    } cases[] = {{-1, -1}, {-1.5f, -1}, {-kInf, -1}, {kNaN, -1},
                 {1, 1},   {1.01f, 1},  {7, 1},      {kInf, 1}};
    // Debug builds log a warning when a value is clamped, so the capture is in place before the
    // loop.
    LogCapture quiet;
    for (const auto& c : cases) EXPECT_EQ(q.Decode(q.Encode(c.value)), c.expected) << c.value;
    EXPECT_EQ(q.Encode(kNaN), 0u);  // NaN is written as the minimum
}

TEST(FloatQuantizer, MaximumNeverWrapsToZero) {
    // Step counts of exactly 2^N - 1 fill the field; the maximum must stay the top code.
    const FloatQuantizer quantizers[] = {
        Make(0, 255, 1), Make(-1, 1, 2.0f / 65535.0f), Make(-2.83333325f, 358, 1.80521711e-05f),
        Make(-11.3999996f, 133.800003f, 3.00102038e-05f), Make(0, 4294967040.0f, 1)};
    for (const auto& q : quantizers) {
        // Float rounding may leave the maximum one code short of Steps, so both are accepted; a
        // wrap to 0 is not.
        const uint32_t top = q.Encode(q.Maximum());
        EXPECT_LE(top, q.Steps());
        EXPECT_GE(top + 1, q.Steps());
        EXPECT_NEAR(q.Decode(top), q.Maximum(), q.Precision()) << q.Maximum();
        // Each maximum here is positive, so doubling it and adding one lands above the range.
        EXPECT_EQ(q.Encode(q.Maximum() * 2 + 1), top);
    }
}

TEST(FloatQuantizer, ReadingAFieldBeyondTheStepsClampsToTheMaximum) {
    const FloatQuantizer q = Make(0, 4, 1);  // 3 bits, codes 5..7 unused
    EXPECT_EQ(q.Decode(7), 4.0f);
    EXPECT_EQ(q.Decode(0xFFFFFFFFu), 4.0f);
}

TEST(FloatQuantizer, RoundTripsWithinHalfAStep) {
    const FloatQuantizer quantizers[] = {Make(-1, 1, 0.0001f), Make(-50, 50, 0.002f),
                                         Make(-2, 3, 0.25f), Make(-1000, 1000, 1e-6f)};
    const float values[] = {-1,      -0.70710678f, -0.5f,    -0.123456f, 0,     1e-7f,  0.001f,
                            0.3333f, 0.5f,         0.99999f, 1,          2.75f, -37.5f, 49.999f};
    for (const auto& q : quantizers) {
        for (float v : values) {
            // A value outside this quantiser's range would be clamped and miss the tolerance;
            // 2.75, for one, is tried in -2 to 3 but not in -1 to 1.
            if (v < q.Minimum() || v > q.Maximum()) continue;
            // Half a step, plus the float rounding of the result.
            const double slack = q.Precision() / 2.0 + std::abs(v) * 1e-6;
            // With -2 to 3 in steps of 0.25, 0.3333 lies 9.33 steps up, is stored as 9 and reads
            // back as 0.25, an error of 0.083 against the 0.125 allowed.
            EXPECT_NEAR(q.Decode(q.Encode(v)), v, slack)
                << v << " in [" << q.Minimum() << "," << q.Maximum() << "]";
        }
    }
}

TEST(FloatQuantizer, WarnsWhenClampingInDebugBuilds) {
    const FloatQuantizer q = Make(-1, 1, 0.01f);
    LogCapture log;
    q.Encode(0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    q.Encode(1.5f);
#ifdef NDEBUG
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
#else
    EXPECT_TRUE(log.Contains("Clamping value 1.5 to [-1,1]", LogLevel::Warning));
#endif
}

TEST(IntQuantizer, WidthClampAndRoundTrip) {
    // The width follows the count of values, both ends included: -3 to 4 is 8 values in 3 bits, 10
    // to 265 is 256 values in 8 bits.
    const struct {
        int32_t minimum, maximum;
        int bits;
    } cases[] = {{0, 0, 1},
                 {0, 1, 1},
                 {-3, 4, 3},
                 {10, 265, 8},
                 {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 32}};
    for (const auto& c : cases) {
        const auto q = IntQuantizer::Create(c.minimum, c.maximum);
        ASSERT_TRUE(q.has_value());
        EXPECT_EQ(q->Bits(), c.bits);
        // The midpoint is summed in 64 bits so that no pair of limits can overflow.
        for (int64_t v :
             {int64_t{c.minimum}, int64_t{c.maximum}, (int64_t{c.minimum} + c.maximum) / 2})
            EXPECT_EQ(q->Decode(q->Encode(static_cast<int32_t>(v))), v);
        // One below the smallest int32_t would be signed overflow, so the full range skips this
        // check and the one above the maximum.
        if (c.minimum > std::numeric_limits<int32_t>::min()) {
            EXPECT_EQ(q->Decode(q->Encode(c.minimum - 1)), c.minimum);
        }
        if (c.maximum < std::numeric_limits<int32_t>::max()) {
            EXPECT_EQ(q->Decode(q->Encode(c.maximum + 1)), c.maximum);
        }
        // All ones is the top code of the full range and beyond the codes of the narrower ones;
        // both must read as the maximum.
        EXPECT_EQ(q->Decode(0xFFFFFFFFu), c.maximum);
    }
    EXPECT_FALSE(IntQuantizer::Create(5, 4).has_value());
}

}  // namespace
}  // namespace engine
