// The game's mix written to a WAV file in game time, and the sound switch.
#include <cmath>
#include <filesystem>

#include "AudioTestFixture.h"
#include "engine/audio/WavWriter.h"

namespace engine::test {
namespace {

std::string TempWav(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("cd_capture_" + name + ".wav")).string();
}

float Rms(const AudioClip& clip, float from, float to) {
    int a = static_cast<int>(from * clip.frequency()), b = static_cast<int>(to * clip.frequency());
    double sum = 0;
    for (int i = a; i < b; ++i) sum += clip.Sample(i, 0) * clip.Sample(i, 0);
    return b > a ? static_cast<float>(std::sqrt(sum / (b - a))) : 0.0f;
}

TEST_F(AudioTest, CaptureHoldsExactlyTheFramesGameTimeAndWhatWasPlaying) {
    const std::string path = TempWav("frames");
    std::string error;
    ASSERT_TRUE(AudioSystem::Get().StartCapture(path, error, 8000)) << error;
    // Nothing plays for the first half second, then a constant tone.
    Frames(25);
    AudioSource* s = Source("S", Tone(2.0f, 0.5f));
    s->loop = true;
    s->volume = 0.5f;
    s->Play();
    // Frame times that are no whole number of samples: the file still tracks game time.
    double total = 0.5;
    for (int i = 0; i < 90; ++i) {
        World::Get().Tick(1.0f / 60.0f);
        total += 1.0f / 60.0f;
    }
    AudioSystem::Get().StopCapture();

    auto clip = AudioClip::LoadWav(path, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), total, 1.5 / 8000);
    EXPECT_LT(Rms(*clip, 0.0f, 0.45f), 1e-4f);          // silence before the source
    EXPECT_NEAR(Rms(*clip, 0.6f, 1.9f), 0.25f, 0.01f);  // 0.5 × volume 0.5
    std::filesystem::remove(path);
}

TEST_F(AudioTest, SoundSwitchOffSilencesEverySourceUntilOnAgain) {
    AudioSource* s = Source("S", Tone());
    s->volume = 0.8f;
    s->Play();
    AudioSystem::Get().SetSoundEnabled(false);
    AudioListener::SetVolume(1);  // pause and drowning set the volume; the switch still holds
    AudioSystem::Get().UpdateGains();
    EXPECT_EQ(s->effectiveGain(), 0.0f);
    EXPECT_TRUE(s->isPlaying());  // muted, not stopped: it comes back where it would be
    AudioSystem::Get().SetSoundEnabled(true);
    AudioSystem::Get().UpdateGains();
    EXPECT_FLOAT_EQ(s->effectiveGain(), 0.8f);
}

TEST(WavWriterTest, FileThatCannotBeCreatedIsReportedAndAKilledRunStillReads) {
    WavWriter w;
    std::string error;
    EXPECT_FALSE(w.Open("/nonexistent-dir/out.wav", 8000, 2, error));
    EXPECT_NE(error.find("/nonexistent-dir/out.wav"), std::string::npos) << error;

    // The header is kept current each second, so the file reads without Close.
    const std::string path = TempWav("unclosed");
    ASSERT_TRUE(w.Open(path, 1000, 1, error)) << error;
    w.Write(std::vector<float>(1500, 2.0f));  // clipped to full scale
    std::filesystem::copy_file(path, path + ".copy",
                               std::filesystem::copy_options::overwrite_existing);
    auto clip = AudioClip::LoadWav(path + ".copy", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 1500);
    EXPECT_NEAR(clip->Sample(0, 0), 1.0f, 1e-3f);
    w.Close();
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".copy");

    // A full disk is found out as the file is begun.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(w.Open("/dev/full", 1000, 1, error));
        EXPECT_NE(error.find("/dev/full: cannot be written"), std::string::npos) << error;
        EXPECT_FALSE(w.isOpen());
    }
}

}  // namespace
}  // namespace engine::test
