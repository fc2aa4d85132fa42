/*
 * Gives each audio test a fresh world with one listener, plus helpers to step frames and make
 * sources and clips. A test takes a silent source from Source, sets its fields, calls Play and
 * then steps Frames. Volume, pause and the sound switch are set through shared state, so they are
 * reset both before and after a test.
 */
#pragma once
// A fresh World with a listener at the origin; a frame is 0.02 s.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/World.h"

namespace engine::test {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        World::Get().CreateScene("Test", 0);
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
        AudioSystem::Get().SetSoundEnabled(true);
        listener = GameObject::Create("Listener")->AddComponent<AudioListener>();
    }
    void TearDown() override {
        AudioSystem::Get().StopCapture();
        AudioSystem::Get().SetSoundEnabled(true);
        World::Reset();
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(0.02f);
    }
    static AudioSource* Source(const std::string& name, AudioClipPtr clip, Vector3 at = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        // Playback must begin at the test's own Play call, after its fields are set.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    // One second of a constant value, so mixed output shows the gain directly.
    static AudioClipPtr Tone(float seconds = 1.0f, float value = 0.5f) {
        // Mono at 1000 Hz, so a 0.02 s frame covers 20 samples.
        return std::make_shared<AudioClip>(
            "tone", 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000), value));
    }

    AudioListener* listener = nullptr;
};

}  // namespace engine::test
