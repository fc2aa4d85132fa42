#pragma once
// The one seedable random generator of a run. Seeding it makes a headless run repeatable.
#include <cstdint>
#include <random>

#include "engine/runtime/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // [a, b): b is excluded; returns a when b <= a.
    static int Range(int a, int b);
    // [a, b]: both ends included.
    static float Range(float a, float b);
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

    static std::mt19937_64& Engine();
};

}  // namespace engine
