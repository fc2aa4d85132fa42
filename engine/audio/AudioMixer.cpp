/*
 * Turns playing voices into one block of interleaved stereo. Mix gathers a Pick for each main clip
 * and one-shot it can hear, ranks them, cuts the list to maxVoices, lets MixVoice add the rest
 * into the buffer and passes the sum through Limit. Voice positions are only read, so the caller
 * must advance the sources afterwards.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::AudioMixer {
namespace {

// Points into the source's own voices, so it holds good only while those do not change.
struct Pick {
    const AudioSource* source;
    const AudioSource::Voice* voice;
    bool loops;
    float gain;
};

void MixVoice(const Pick& p, int frames, int rate, std::vector<float>& out) {
    const AudioClip& clip = *p.voice->clip;
    if (clip.samples() == 0) return;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mix steps by 0.5.
    double step = std::max(0.0f, p.source->pitch) * clip.frequency() / static_cast<double>(rate);
    double pos = p.voice->position * clip.frequency();
    double length = clip.samples();
    float pan = p.source->effectivePan();
    // Panning only lowers the far side: pan 0.5 halves the left and leaves the right at full gain.
    float left = p.gain * std::min(1.0f, 1.0f - pan);
    float right = p.gain * std::min(1.0f, 1.0f + pan);
    bool stereo = clip.channels() >= 2;
    for (int i = 0; i < frames; ++i) {
        if (pos >= length) {
            if (!p.loops) return;
            pos = std::fmod(pos, length);
        }
        int f0 = static_cast<int>(pos);
        // The last frame blends into frame 0 when looping, which avoids a jump at the seam;
        // otherwise it blends with itself.
        int f1 = f0 + 1 < clip.samples() ? f0 + 1 : (p.loops ? 0 : f0);
        float t = static_cast<float>(pos - f0);
        float l = clip.Sample(f0, 0) + (clip.Sample(f1, 0) - clip.Sample(f0, 0)) * t;
        float r = stereo ? clip.Sample(f0, 1) + (clip.Sample(f1, 1) - clip.Sample(f0, 1)) * t : l;
        out[static_cast<size_t>(i) * 2] += l * left;
        out[static_cast<size_t>(i) * 2 + 1] += r * right;
        pos += step;
    }
}

}  // namespace

float Limit(float s) {
    // Quiet and normal levels pass untouched; above the knee the level bends smoothly toward
    // the ceiling instead of being cut flat at full scale (a loud crash over the engine and horn
    // would otherwise clip audibly).
    constexpr float kKnee = 0.7f, kCeiling = 0.98f, kRange = kCeiling - kKnee;
    if (!std::isfinite(s)) return 0.0f;
    const float a = std::fabs(s);
    if (a <= kKnee) return s;
    // tanh starts with slope 1, so the curve leaves the knee without a corner. An input of 1.0
    // comes out at about 0.92.
    return std::copysign(kKnee + kRange * std::tanh((a - kKnee) / kRange), s);
}

void Mix(const std::vector<const AudioSource*>& sources, int frames, int rate, int maxVoices,
         std::vector<float>& out) {
    out.assign(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
    if (frames <= 0 || rate <= 0) return;
    std::vector<Pick> picks;
    for (const AudioSource* s : sources) {
        if (!s || s->isPaused() || s->effectiveGain() <= 0) continue;
        if (const auto* v = s->mainVoice(); v && v->clip)
            picks.push_back({s, v, s->loop, s->effectiveGain()});
        for (const auto& v : s->oneShots())
            picks.push_back({s, &v, false, s->effectiveGain() * v.volumeScale});
    }
    // Stable, so voices equal in priority and gain keep their source order and the cut below does
    // not choose among them at random.
    std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
        if (a.source->priority != b.source->priority)
            return a.source->priority < b.source->priority;
        return a.gain > b.gain;
    });
    if (static_cast<int>(picks.size()) > maxVoices)
        picks.resize(static_cast<size_t>(std::max(0, maxVoices)));
    for (const Pick& p : picks) MixVoice(p, frames, rate, out);
    for (float& s : out) s = Limit(s);
}

}  // namespace engine::AudioMixer
