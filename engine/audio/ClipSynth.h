#pragma once
// Small generators for the game's stock sounds, so the city is audible without sound assets.
// Every clip is deterministic (the same call gives the same samples). Loops hold whole cycles
// of their waveform, so they repeat without a click.
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::ClipSynth {

inline constexpr int kFrequency = 22050;

// A seamless loop of a four-cylinder engine at `rpm`: firing pulses rich in harmonics, with the
// small cylinder-to-cylinder differences that make an engine sound lumpy rather than a tone.
AudioClipPtr Engine(float rpm, float seconds = 0.5f);
// The three layers a car's engine sound is mixed from, each meant to be pitched around its
// recorded speed: "engine_idle" (rough, dark), "engine_low" (mid revs, under load) and
// "engine_high" (high revs, bright, with intake noise). Null for another name.
AudioClipPtr EngineLayer(const std::string& name);
// A two-tone car horn (a loop of whole cycles of both notes).
AudioClipPtr Horn(float seconds = 0.6f);
// A police siren sweeping up and down once per second (a loop of whole cycles).
AudioClipPtr Siren(float seconds = 2.0f);
// A short bright pickup chime.
AudioClipPtr Coin();
// A UI click.
AudioClipPtr Click();
// The indicator relay's tick.
AudioClipPtr Indicator();
// Tyres squealing under hard braking (a loop).
AudioClipPtr Brake();
// A collision: a dull thump, a burst of crumpling noise and ringing metal.
AudioClipPtr Crash();
// A car door's latch letting go, and its slam shut.
AudioClipPtr DoorOpen();
AudioClipPtr DoorClose();
// A calm eight-second loop for the car radio: bass, chords and a soft beat.
AudioClipPtr Music();

// The clip a built-in name stands for ("engine", "engine_idle", "engine_low", "engine_high",
// "horn", "siren", "coin", "click", "indicator", "brake" (also "skid"), "crash", "door_open",
// "door_close", "music"); null for any other name.
AudioClipPtr Named(const std::string& name);

}  // namespace engine::ClipSynth
