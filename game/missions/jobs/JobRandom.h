#pragma once
// A mission's own random draws (a cash machine's spread, a ride's passenger and spots): seeded
// from the run's seed and the mission's id, so a run stays repeatable with its seed and the
// jobs never shift the draws the rest of the city makes (traffic, pedestrians).
#include <cstdint>
#include <random>
#include <string_view>

#include "engine/runtime/Random.h"

namespace game {

class JobRandom {
public:
    void Seed(std::string_view id) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        engine_.seed(engine::Random::Seed() ^ h);
    }
    // [a, b) like Random.Range for integers; a when the range is empty.
    int Range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace game
