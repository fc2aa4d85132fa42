/*
 * Draws random numbers from one engine, created on first use and shared by all callers. Each draw
 * advances it, so a run repeats only with the same seed and the same sequence of calls.
 */
#include "engine/runtime/Random.h"

namespace engine {
namespace {
struct RandomState {
    uint64_t seed = 5489u;
    std::mt19937_64 engine{5489u};
};
RandomState& State() {
    static RandomState s;
    return s;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    State().seed = seed;
    State().engine.seed(seed);
}
uint64_t Random::Seed() {
    return State().seed;
}
std::mt19937_64& Random::Engine() {
    return State().engine;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Our own mapping rather than std::uniform_int_distribution: its output differs between
    // standard libraries, and runs must repeat bit for bit.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Range(3, 7) has span 4, so a draw of 10 gives 3 + 2 = 5, and 7 is never returned.
    return static_cast<int>(a + static_cast<int64_t>(Engine()() % span));
}

float Random::value() {
    // 24 random bits mapped onto [0, 1] inclusive.
    uint64_t bits = Engine()() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) {
    return a + (b - a) * value();
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the square's corners are redrawn: (0.9, 0.9) has squared length 1.62. The
        // number of draws therefore varies.
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Lengths of 0.01 or less are redrawn, since normalizing them would magnify rounding
        // error.
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
