/*
 * Synthesises the city's music, ambience and cry as mono sample buffers and registers them as
 * named audio clips. Each generator fills a buffer from sines or seeded noise, then either fades
 * its ends (Theme, Cry) or folds its tail into its head so it can repeat (Square, Harbour,
 * Traffic). Registration happens while the program's globals are being initialised, so clips can
 * be looked up by name afterwards.
 */
#include "game/citylife/CityLifeSounds.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game::CityLifeSounds {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

std::vector<float> Frames(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

// A fixed-seed noise source: the same sound every run.
struct Noise {
    uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The shift drops the low bits, which are the least random in such a generator, and leaves
        // 24 that a float holds exactly. Dividing by 2^23 and subtracting 1 gives a range from -1
        // up to just under 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

void Fade(std::vector<float>& s, float seconds) {
    // Capped at half the buffer so the two ramps cannot overlap; 0.01 s is 220 frames.
    size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void Register(const std::string& name, std::vector<float> s) {
    engine::AudioClip::Register(std::make_shared<engine::AudioClip>(name, kRate, 1, std::move(s)));
}

// A calm piece on one base note: a held drone and a slow arpeggio an octave up.
std::vector<float> Theme(float base) {
    auto s = Frames(kThemeSeconds);
    const float steps[4] = {2.0f, 2.5f, 3.0f, 2.5f};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Each note lasts 0.75 s and the pattern 3 s. At t = 2 s the index is 2, so the note
        // sounds at 3 times the base.
        int note = static_cast<int>(t / 0.75f) % 4;
        float inNote = std::fmod(t, 0.75f);
        float env = std::exp(-inNote * 3.0f);
        s[i] = 0.22f * std::sin(kTwoPi * base * t) +
               0.12f * env * std::sin(kTwoPi * base * steps[note] * t);
    }
    Fade(s, 0.01f);
    return s;
}

// Noise through a one-pole low-pass: `smooth` near 1 is a deep rumble.
std::vector<float> Rumble(float seconds, float smooth, float gain, uint32_t seed) {
    auto s = Frames(seconds);
    Noise n{seed};
    float y = 0;
    for (float& v : s) {
        // A weighted mean of values within -1 to 1 stays in that range, so `gain` bounds the
        // output.
        y = smooth * y + (1 - smooth) * n.Next();
        v = y * gain;
    }
    return s;
}

void Loop(std::vector<float>& s) {
    // Cross-fade the ends so the loop has no seam.
    size_t n = std::min(s.size() / 4, static_cast<size_t>(0.25f * kRate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        // Frame 0 becomes the first frame of the tail, which originally followed the frame that is
        // now last, so the wrap is continuous. An 8 s buffer of 176400 frames loses 5512.
        s[i] = s[i] * g + s[s.size() - n + i] * (1 - g);
    }
    s.resize(s.size() - n);
}

std::vector<float> Square() {
    // Voices far off: band-limited noise that swells and falls, and now and then a footstep.
    auto s = Rumble(8.0f, 0.85f, 1.2f, 7u);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // The gain moves between 0.2 and 1.0, as the product of the sines stays within -1 to 1.
        s[i] *= 0.6f + 0.4f * std::sin(kTwoPi * 0.37f * t) * std::sin(kTwoPi * 0.11f * t);
        float step = std::fmod(t, 0.55f);
        if (step < 0.03f) s[i] += 0.15f * std::exp(-step * 120.0f) * std::sin(kTwoPi * 140 * t);
    }
    Loop(s);
    return s;
}

std::vector<float> Harbour() {
    // Waves on the quay (slow swells of hiss) and a gull's call.
    auto s = Rumble(10.0f, 0.6f, 0.9f, 11u);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float swell = 0.5f - 0.5f * std::cos(kTwoPi * t / 5.0f);
        s[i] *= swell * swell;
        float g = t - 3.0f;
        if (g > 0 && g < 0.5f) {
            // The phase is f * g, so the pitch heard falls twice as fast as `f`: from 1800 Hz to
            // 900 Hz over the half second. The second sine is zero at both ends, so the call
            // starts and stops without a click.
            float f = 1800.0f - 900.0f * g;
            s[i] += 0.12f * std::sin(kTwoPi * f * g) * std::sin(kTwoPi * g);
        }
    }
    Loop(s);
    return s;
}

std::vector<float> Traffic() {
    // Smoothing this heavy leaves noise at about 0.12 of its level, against 0.28 in Square; the
    // larger gain makes up for it.
    auto s = Rumble(8.0f, 0.97f, 4.0f, 23u);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] *= 0.8f + 0.2f * std::sin(kTwoPi * 0.25f * t);
    }
    Loop(s);
    return s;
}

std::vector<float> Cry() {
    auto s = Frames(0.6f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = 520.0f - 500.0f * t;
        // Summing the phase keeps the pitch equal to `f` as it slides from 520 Hz to 220 Hz.
        phase += f / kRate;
        s[i] = 0.4f * std::exp(-t * 4.0f) * std::tanh(2.0f * std::sin(kTwoPi * phase));
    }
    Fade(s, 0.01f);
    return s;
}

}  // namespace

void RegisterAll() {
    for (int i = 0; i < 3; ++i)
        Register("city_theme_" + std::to_string(i + 1), Theme(kThemeBase[i]));
    Register("ambience_square", Square());
    Register("ambience_harbour", Harbour());
    Register("ambience_traffic", Traffic());
    Register("civilian_cry", Cry());
}

namespace {
const bool registered = [] {
    RegisterAll();
    return true;
}();
}  // namespace

}  // namespace game::CityLifeSounds
