#pragma once
// Renders what the sources are playing into interleaved stereo float samples, from their current
// positions, with each source's effective gain and pan. Used for the sound device and in tests.
#include <vector>

#include "engine/audio/AudioSource.h"

namespace engine::AudioMixer {

// Adds `frames` stereo frames at `rate` Hz into `out` (resized to frames × 2 and cleared first).
// At most `maxVoices` voices are mixed: lower priority numbers first, then the louder ones.
// The output stage: unchanged up to 0.7, then a smooth bend toward 0.98 (never full scale).
float Limit(float sample);

void Mix(const std::vector<const AudioSource*>& sources, int frames, int rate, int maxVoices,
         std::vector<float>& out);

}  // namespace engine::AudioMixer
