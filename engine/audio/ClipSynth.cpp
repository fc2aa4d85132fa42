#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/Math.h"

namespace engine::ClipSynth {
namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

std::vector<float> Frames(float seconds) {
    return std::vector<float>(static_cast<size_t>(std::max(0.0f, seconds) * kFrequency), 0.0f);
}

float Time(size_t i) { return static_cast<float>(i) / kFrequency; }

// Short linear fades so that a one-shot does not click at its ends.
void Fade(std::vector<float>& s, float seconds) {
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kFrequency));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

AudioClipPtr Make(std::string name, std::vector<float> s) {
    return std::make_shared<AudioClip>(std::move(name), kFrequency, 1, std::move(s));
}

}  // namespace

AudioClipPtr Engine(float rpm, float seconds) {
    rpm = std::clamp(rpm, 300.0f, 12000.0f);
    float firing = rpm / 60.0f * 2.0f;  // four cylinders, four strokes: two firings per turn
    // A whole number of firing cycles makes the loop seamless.
    float cycles = std::max(1.0f, std::round(firing * seconds));
    float length = cycles / firing;
    auto s = Frames(length);
    for (size_t i = 0; i < s.size(); ++i) {
        float phase = std::fmod(Time(i) * firing, 1.0f);
        float pulse = std::exp(-phase * 6.0f);  // each firing decays before the next
        float body = std::sin(kTwoPi * firing * Time(i)) * 0.5f +
                     std::sin(kTwoPi * firing * 2.0f * Time(i)) * 0.25f;
        s[i] = 0.6f * pulse * body;
    }
    return Make("engine_" + std::to_string(static_cast<int>(rpm)), std::move(s));
}

AudioClipPtr Horn(float seconds) {
    auto s = Frames(seconds);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        // Two detuned square-ish tones, as car horns pair a high and a low note.
        float a = std::tanh(3.0f * std::sin(kTwoPi * 420.0f * t));
        float b = std::tanh(3.0f * std::sin(kTwoPi * 500.0f * t));
        s[i] = 0.3f * (a + b);
    }
    Fade(s, 0.01f);
    return Make("horn", std::move(s));
}

AudioClipPtr Siren(float seconds) {
    seconds = std::max(1.0f, std::round(seconds));  // whole sweeps loop cleanly
    auto s = Frames(seconds);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float sweep = 0.5f - 0.5f * std::cos(kTwoPi * Time(i));  // 0 -> 1 -> 0 each second
        float freq = 650.0f + 700.0f * sweep;
        phase += freq / kFrequency;
        phase -= std::floor(phase);
        s[i] = 0.5f * std::sin(kTwoPi * phase);
    }
    return Make("siren", std::move(s));
}

AudioClipPtr Coin() {
    auto s = Frames(0.25f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        float freq = t < 0.07f ? 988.0f : 1319.0f;  // B5 then E6
        s[i] = 0.5f * std::sin(kTwoPi * freq * t) * std::exp(-t * 12.0f);
    }
    Fade(s, 0.003f);
    return Make("coin", std::move(s));
}

AudioClipPtr Click() {
    auto s = Frames(0.03f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        s[i] = 0.6f * std::sin(kTwoPi * 2000.0f * t) * std::exp(-t * 200.0f);
    }
    return Make("click", std::move(s));
}

}  // namespace engine::ClipSynth
