// Effective gains against the listener, and what the mixer makes of them.
#include <cmath>

#include "AudioTestFixture.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Log.h"

namespace engine::test {
namespace {

// The listener sits at the origin, so the x position is the distance. Linear at 30 gives (50 - 30)
// / (50 - 10) = 0.5, times volume 0.8 = 0.4. Logarithmic at 100 uses 10 / 50 = 0.2, giving 0.16.
// Half blend at 60 averages the 2-D gain 1 with the 3-D gain 0, giving 0.5 and so 0.4.
TEST_F(AudioTest, GainFollowsDistanceRolloffAndSpatialBlend) {
    struct Case {
        AudioRolloffMode mode;
        float blend, distance, gain;
    };
    // minDistance 10, maxDistance 50, volume 0.8.
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1, 5, 0.8f},          // inside minDistance: full
        {AudioRolloffMode::Linear, 1, 30, 0.4f},         // half way: half
        {AudioRolloffMode::Linear, 1, 60, 0.0f},         // beyond max: silent
        {AudioRolloffMode::Logarithmic, 1, 20, 0.4f},    // min / d
        {AudioRolloffMode::Logarithmic, 1, 100, 0.16f},  // held at its value at max
        {AudioRolloffMode::Linear, 0, 60, 0.8f},         // 2-D ignores distance
        {AudioRolloffMode::Linear, 0.5f, 60, 0.4f},      // half 3-D
    };
    for (const Case& c : cases) {
        AudioSource* s = Source("S", Tone(), {c.distance, 0, 0});
        s->rolloffMode = c.mode;
        s->spatialBlend = c.blend;
        s->minDistance = 10;
        s->maxDistance = 50;
        s->volume = 0.8f;
        s->Play();
        // Recomputes gains directly, so no frame has to pass and playback stays at its start.
        AudioSystem::Get().UpdateGains();
        EXPECT_NEAR(s->effectiveGain(), c.gain, 1e-4f)
            << "mode " << static_cast<int>(c.mode) << " blend " << c.blend << " at " << c.distance;
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioTest, GainFollowsMasterVolumeMuteAndTheMovingListener) {
    AudioSource* s = Source("S", Tone(), {0, 0, 30});
    s->rolloffMode = AudioRolloffMode::Linear;
    s->spatialBlend = 1;
    s->minDistance = 10;
    s->maxDistance = 50;
    s->loop = true;
    s->Play();
    AudioListener::SetVolume(0.5f);
    AudioSystem::Get().UpdateGains();
    // At distance 30 the rolloff gives 0.5, and the master volume halves it again.
    EXPECT_NEAR(s->effectiveGain(), 0.25f, 1e-4f);
    AudioListener::SetVolume(7);  // clamped
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Now 5 from the source, inside minDistance, so the gain is full.
    listener->transform()->SetPosition({0, 0, 25});
    Frames(1);  // the system recomputes gains at the end of each frame
    EXPECT_NEAR(s->effectiveGain(), 1.0f, 1e-4f);
    s->mute = true;
    Frames(1);
    EXPECT_EQ(s->effectiveGain(), 0.0f);
}

TEST_F(AudioTest, WithoutAListenerSoundsAreSilentAndThatIsSaidOnce) {
    LogCapture log;
    // The fixture's listener pointer is dead from here on and must not be used.
    DestroyImmediate(listener->gameObject());
    AudioSource* s = Source("S", Tone());
    s->loop = true;
    s->Play();
    Frames(3);
    EXPECT_EQ(s->effectiveGain(), 0.0f);
    EXPECT_TRUE(s->isPlaying());  // playback still advances
    int warnings = 0;
    for (auto& e : log.Entries())
        warnings += e.text.find("no active AudioListener") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioTest, TheNewestEnabledListenerIsActive) {
    auto* second = GameObject::Create("Second")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::current(), second);
    // Disabling the newest must hand the role back to the older one, not leave none.
    second->SetEnabled(false);
    EXPECT_EQ(AudioListener::current(), listener);
}

TEST_F(AudioTest, MixerAppliesGainAndPanAndKeepsTheMostImportantVoices) {
    AudioSource* left = Source("Left", Tone(1, 0.5f), {-5, 0, 0});
    left->spatialBlend = 1;
    left->minDistance = 10;  // no fade: only the pan matters
    left->Play();
    // The mixer uses the gains worked out at the end of a frame, so one must run after Play.
    Frames(1);
    std::vector<float> out;
    // Four stereo frames, left and right interleaved, make eight values. The voice limit of 8 is
    // not reached here.
    AudioMixer::Mix({left}, 4, 1000, 8, out);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f);  // fully left
    EXPECT_NEAR(out[1], 0.0f, 1e-4f);

    AudioSource* important = Source("Important", Tone(1, 0.25f));
    important->priority = 0;
    important->Play();
    Frames(1);
    // A limit of one voice forces a choice, and the lower priority number wins. The winner is not
    // panned, so both channels read 0.25; the other voice would have shown 0.5 on the left.
    AudioMixer::Mix({left, important}, 4, 1000, 1, out);
    EXPECT_NEAR(out[0], 0.25f, 1e-4f);  // only the priority-0 voice was mixed
    EXPECT_NEAR(out[1], 0.25f, 1e-4f);
}

TEST(AudioLimiter, NormalLevelsPassAndLoudOnesBendBelowFullScale) {
    for (float v : {0.0f, 0.25f, -0.5f, 0.7f, -0.7f}) EXPECT_FLOAT_EQ(AudioMixer::Limit(v), v);
    // Levels up to 0.7 pass unchanged, so the bent part of the curve has to carry on from there
    // without a drop.
    float previous = 0.7f;
    for (float v : {0.75f, 0.9f, 1.0f, 1.5f, 3.0f, 50.0f}) {
        const float limited = AudioMixer::Limit(v);
        EXPECT_GE(limited, previous) << v;  // louder never turns quieter
        EXPECT_LT(limited, 0.981f) << v;    // never flat at full scale
        EXPECT_FLOAT_EQ(AudioMixer::Limit(-v), -limited);
        previous = limited;
    }
    EXPECT_GT(AudioMixer::Limit(1.0f),
              AudioMixer::Limit(0.9f));  // and still tells loud from louder
    // NaN becomes silence, so one bad sample cannot reach the output.
    EXPECT_EQ(AudioMixer::Limit(std::nanf("")), 0.0f);
}

TEST_F(AudioTest, AMissingSoundDeviceIsReportedAndTheGameRunsOn) {
    // A driver name SDL does not know makes opening fail on machines with a sound card too.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(AudioSystem::Get().OpenOutput());
    EXPECT_FALSE(AudioSystem::Get().outputOpen());
    AudioSource* s = Source("S", Tone());
    s->Play();
    Frames(5);
    // Five frames of 0.02 s: playback time is simulated and needs no device.
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    // The environment belongs to the whole process, so later tests would inherit the bad driver.
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine::test
