#pragma once
// Shared helpers of the clip generators (not part of the audio interface).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/runtime/Math.h"

namespace engine::ClipSynth::detail {

inline constexpr float kTwoPi = 2.0f * Mathf::PI;

inline std::vector<float> Frames(float seconds) {
    return std::vector<float>(static_cast<size_t>(std::max(0.0f, seconds) * kFrequency), 0.0f);
}

inline float Time(size_t i) {
    return static_cast<float>(i) / kFrequency;
}

// Short linear fades so that a one-shot does not click at its ends.
inline void Fade(std::vector<float>& s, float seconds) {
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kFrequency));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// Scales the clip so its loudest sample is `peak`.
inline void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// A repeatable noise source (the clips must be the same on every run).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {  // uniform in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// One-pole low-pass: `cutoff` Hz at the clips' rate.
class LowPass {
public:
    explicit LowPass(float cutoff) : a_(1.0f - std::exp(-kTwoPi * cutoff / kFrequency)) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

inline AudioClipPtr Make(std::string name, std::vector<float> s) {
    return std::make_shared<AudioClip>(std::move(name), kFrequency, 1, std::move(s));
}

}  // namespace engine::ClipSynth::detail
