#pragma once
// Small generators for the game's stock sounds, so the city is audible without sound assets.
// Every clip is deterministic (the same call gives the same samples).
#include "engine/audio/AudioClip.h"

namespace engine::ClipSynth {

inline constexpr int kFrequency = 22050;

// A seamless loop of an engine at `rpm` (firing pulses of a four-stroke four-cylinder).
AudioClipPtr Engine(float rpm, float seconds = 0.5f);
// A two-tone car horn.
AudioClipPtr Horn(float seconds = 0.6f);
// A police siren sweeping up and down once per second (a loop of whole cycles).
AudioClipPtr Siren(float seconds = 2.0f);
// A short bright pickup chime.
AudioClipPtr Coin();
// A UI click.
AudioClipPtr Click();

}  // namespace engine::ClipSynth
