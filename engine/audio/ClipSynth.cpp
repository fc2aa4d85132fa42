#include "engine/audio/ClipSynth.h"

#include "engine/audio/ClipSynthDetail.h"

namespace engine::ClipSynth {
using namespace detail;

AudioClipPtr Horn(float seconds) {
    // Whole cycles of both notes (420 and 500 Hz share a 20 Hz period), so the loop is seamless.
    seconds = std::max(0.05f, std::round(seconds * 20.0f) / 20.0f);
    auto s = Frames(seconds);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        // Two detuned square-ish tones, as car horns pair a high and a low note.
        float a = std::tanh(3.0f * std::sin(kTwoPi * 420.0f * t));
        float b = std::tanh(3.0f * std::sin(kTwoPi * 500.0f * t));
        s[i] = 0.3f * (a + b);
    }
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
        // A little of the third harmonic gives the siren its horn-speaker edge.
        s[i] = 0.45f * std::sin(kTwoPi * phase) + 0.1f * std::sin(3.0f * kTwoPi * phase);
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

AudioClipPtr Music() {
    // Four bars of two seconds (A minor, F, C, G) at 120 beats a minute.
    constexpr float kBar = 2.0f;
    const float roots[4] = {110.0f, 87.31f, 130.81f, 98.0f};
    const float thirds[4] = {1.1892f, 1.2599f, 1.2599f, 1.2599f};  // minor, then major thirds
    auto s = Frames(4 * kBar);
    Noise noise(7);
    LowPass hatTone(6000.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = Time(i);
        int bar = std::min(3, static_cast<int>(t / kBar));
        float inBeat = std::fmod(t, 0.5f);
        float root = roots[bar];
        // Bass on every beat, plucked.
        float bass = std::sin(kTwoPi * root * t) * std::exp(-inBeat * 4.0f);
        // A soft pad of the triad an octave up.
        float pad = 0.0f;
        for (float ratio : {2.0f, 2.0f * thirds[bar], 3.0f})
            pad += std::sin(kTwoPi * root * ratio * t) +
                   0.3f * std::sin(2.0f * kTwoPi * root * ratio * t);
        float inBar = std::fmod(t, kBar);
        pad *= std::min(1.0f, inBar * 8.0f) * std::min(1.0f, (kBar - inBar) * 8.0f);
        // An arpeggio of eighth notes over the chord.
        int step = static_cast<int>(t / 0.25f) % 4;
        const float arp[4] = {4.0f, 4.0f * thirds[bar], 6.0f, 8.0f};
        float inEighth = std::fmod(t, 0.25f);
        float lead = std::sin(kTwoPi * root * arp[step] * t) * std::exp(-inEighth * 10.0f);
        // A closed hi-hat on the off-beats.
        float offBeat = std::fmod(t + 0.25f, 0.5f);
        float hat = (noise.Next() - hatTone(noise.Next())) * std::exp(-offBeat * 60.0f);
        s[i] = 0.22f * bass + 0.05f * pad + 0.08f * lead + 0.06f * hat;
    }
    Normalize(s, 0.7f);
    Fade(s, 0.005f);
    return Make("music", std::move(s));
}

AudioClipPtr Named(const std::string& name) {
    if (name == "engine") return Engine(900.0f);
    if (auto layer = EngineLayer(name)) return layer;
    if (name == "horn") return Horn();
    if (name == "siren") return Siren();
    if (name == "coin") return Coin();
    if (name == "click") return Click();
    if (name == "indicator") return Indicator();
    if (name == "brake" || name == "skid") return Brake();
    if (name == "crash") return Crash();
    if (name == "door_open") return DoorOpen();
    if (name == "door_close") return DoorClose();
    if (name == "music") return Music();
    return nullptr;
}

}  // namespace engine::ClipSynth
