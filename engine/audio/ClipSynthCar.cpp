// The car sounds of the clip generators: engine layers, tyres, collisions, doors, indicator.
#include "engine/audio/ClipSynth.h"

#include "engine/audio/ClipSynthDetail.h"

namespace engine::ClipSynth {
using namespace detail;
namespace {

struct EngineVoice {
    float rpm;
    float decay;       // how fast each firing dies away: higher is sharper and brighter
    float roughness;   // cylinder-to-cylinder difference and combustion noise
    float brightness;  // weight of the upper harmonics of each firing
    float seconds;
};

std::vector<float> EngineSamples(const EngineVoice& v) {
    float rpm = std::clamp(v.rpm, 300.0f, 12000.0f);
    float firing = rpm / 60.0f * 2.0f;  // four cylinders, four strokes: two firings per turn
    // A whole number of full engine cycles (four firings) makes the loop seamless.
    float cycles = std::max(4.0f, std::round(firing * v.seconds / 4.0f) * 4.0f);
    auto s = Frames(cycles / firing);
    // Fixed per-cylinder strengths: the lumpiness repeats every engine cycle.
    const float cylinder[4] = {1.0f, 1.0f - 0.5f * v.roughness, 1.0f + 0.3f * v.roughness,
                               1.0f - 0.2f * v.roughness};
    Noise noise(static_cast<uint32_t>(rpm));
    LowPass rumble(std::min(firing * 6.0f, 4000.0f));
    for (size_t i = 0; i < s.size(); ++i) {
        float firings = Time(i) * firing;
        int k = static_cast<int>(firings);
        float p = firings - static_cast<float>(k);  // phase within this firing
        float env = std::exp(-p * v.decay) * cylinder[k % 4];
        // Harmonics of the firing frequency; their phases follow the firing, so each repeats.
        float body = std::sin(kTwoPi * p) + 0.6f * std::sin(2.0f * kTwoPi * p + 0.7f);
        float upper = 0.45f * std::sin(3.0f * kTwoPi * p + 1.3f) +
                      0.3f * std::sin(5.0f * kTwoPi * p + 0.4f) +
                      0.2f * std::sin(7.0f * kTwoPi * p + 2.1f);
        float crank = 0.35f * std::sin(kTwoPi * firings / 2.0f);  // the once-per-turn rock
        float burn = rumble(noise.Next()) * v.roughness * 2.0f;
        s[i] = env * (body + v.brightness * upper + burn) + crank * 0.3f;
    }
    Normalize(s, 0.5f);
    return s;
}

}  // namespace

AudioClipPtr Engine(float rpm, float seconds) {
    auto s = EngineSamples({rpm, 5.0f, 0.2f, 0.6f, seconds});
    return Make("engine_" + std::to_string(static_cast<int>(std::clamp(rpm, 300.0f, 12000.0f))),
                std::move(s));
}

AudioClipPtr EngineLayer(const std::string& name) {
    // Each layer is pitched around its own speed by the car: idle ~850 rpm, low ~2700, high ~3000
    // (the high layer climbs furthest and is the brightest).
    if (name == "engine_idle") return Make(name, EngineSamples({850.0f, 3.5f, 0.45f, 0.35f, 1.0f}));
    if (name == "engine_low") return Make(name, EngineSamples({2700.0f, 5.0f, 0.25f, 0.7f, 1.0f}));
    if (name == "engine_high") {
        auto s = EngineSamples({3000.0f, 7.0f, 0.15f, 1.0f, 1.0f});
        // Intake hiss over the top end.
        Noise noise(99);
        LowPass air(3000.0f);
        for (float& v : s) v += 0.05f * air(noise.Next());
        Normalize(s, 0.5f);
        return Make(name, std::move(s));
    }
    return nullptr;
}

AudioClipPtr Indicator() {
    // The relay: a sharp tick and a softer tock 40 ms later.
    auto s = Frames(0.08f);
    Noise noise(3);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        float tick = std::exp(-t * 400.0f) * (std::sin(kTwoPi * 3200.0f * t) + 0.4f * noise.Next());
        float t2 = std::max(0.0f, t - 0.04f);
        float tock =
            t >= 0.04f ? 0.5f * std::exp(-t2 * 300.0f) * std::sin(kTwoPi * 1900.0f * t2) : 0.0f;
        s[i] = 0.5f * (tick + tock);
    }
    return Make("indicator", std::move(s));
}

AudioClipPtr Brake() {
    // A tyre squeal: a wavering tone near 1.8 kHz over hissing rubber. The waver is a whole
    // number of hertz and the tone a whole number of cycles a second, so the loop is seamless.
    auto s = Frames(1.0f);
    Noise noise(11);
    LowPass hissLow(2500.0f), hissHigh(900.0f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        float freq = 1800.0f + 40.0f * std::sin(kTwoPi * 6.0f * t);
        phase += freq / kFrequency;
        phase -= std::floor(phase);
        float squeal = std::sin(kTwoPi * phase) + 0.3f * std::sin(2.0f * kTwoPi * phase);
        float n = noise.Next();
        float hiss = hissLow(n) - hissHigh(n);
        s[i] = 0.25f * squeal * (0.8f + 0.2f * std::sin(kTwoPi * 3.0f * t)) + 0.5f * hiss;
    }
    return Make("brake", std::move(s));
}

AudioClipPtr Crash() {
    auto s = Frames(0.9f);
    Noise noise(5);
    LowPass crumple(3500.0f), thud(200.0f);
    const float metal[4] = {523.0f, 1187.0f, 1789.0f,
                            2630.0f};  // inharmonic, as struck panels ring
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        float n = noise.Next();
        float thump = std::sin(kTwoPi * 55.0f * t) * std::exp(-t * 12.0f) +
                      thud(n) * 3.0f * std::exp(-t * 20.0f);
        // Crumpling: noise in bursts that die away.
        float bursts = 0.6f + 0.4f * std::sin(kTwoPi * 23.0f * t);
        float crunch = crumple(n) * bursts * std::exp(-t * 7.0f) * 2.0f;
        float ring = 0;
        for (int k = 0; k < 4; ++k)
            ring += std::sin(kTwoPi * metal[k] * t) *
                    std::exp(-t * (4.0f + 2.0f * static_cast<float>(k))) /
                    (1.0f + static_cast<float>(k));
        s[i] = thump + crunch + 0.4f * ring;
    }
    Normalize(s, 0.9f);
    Fade(s, 0.002f);
    return Make("crash", std::move(s));
}

AudioClipPtr DoorOpen() {
    // The handle and latch: two metallic clacks, then the seal letting go with a soft thump.
    auto s = Frames(0.4f);
    Noise noise(13);
    LowPass seal(1200.0f), clack(3000.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        float v = 0;
        for (float at : {0.0f, 0.07f}) {
            float dt = t - at;
            if (dt >= 0)
                v += std::exp(-dt * 90.0f) *
                     (std::sin(kTwoPi * 1450.0f * dt) + 0.6f * std::sin(kTwoPi * 2900.0f * dt) +
                      1.5f * clack(noise.Next()));
        }
        float dt = t - 0.12f;
        if (dt >= 0)
            v += (0.8f * seal(noise.Next()) * 3.0f + 0.5f * std::sin(kTwoPi * 110.0f * dt)) *
                 std::exp(-dt * 14.0f) * std::min(1.0f, dt * 80.0f);
        s[i] = v;
    }
    Normalize(s, 0.9f);
    Fade(s, 0.002f);
    return Make("door_open", std::move(s));
}

AudioClipPtr DoorClose() {
    // The slam: a low thud of the panel against the seal and the latch catching.
    auto s = Frames(0.4f);
    Noise noise(17);
    LowPass body(400.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        float thud = (std::sin(kTwoPi * 85.0f * t) + 0.5f * std::sin(kTwoPi * 170.0f * t)) *
                     std::exp(-t * 18.0f);
        float hit = body(noise.Next()) * 4.0f * std::exp(-t * 30.0f);
        float dt = t - 0.02f;
        float latch =
            dt >= 0 ? 0.4f * std::exp(-dt * 300.0f) * std::sin(kTwoPi * 2100.0f * dt) : 0.0f;
        s[i] = thud + hit + latch;
    }
    Normalize(s, 0.95f);
    Fade(s, 0.002f);
    return Make("door_close", std::move(s));
}

}  // namespace engine::ClipSynth
