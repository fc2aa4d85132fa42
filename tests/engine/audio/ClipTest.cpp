// Clips from WAV bytes and from the generators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

namespace engine {
namespace {

void Put(std::vector<unsigned char>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}
void PutLE(std::vector<unsigned char>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A 16-bit PCM file; `declaredData` lets a test lie about the data chunk's size.
std::vector<unsigned char> Wav(int channels, int rate, const std::vector<int16_t>& samples,
                               uint32_t declaredData = 0) {
    std::vector<unsigned char> b;
    uint32_t data = declaredData ? declaredData : static_cast<uint32_t>(samples.size() * 2);
    Put(b, "RIFF");
    PutLE(b, 36 + data, 4);
    Put(b, "WAVE");
    Put(b, "fmt ");
    PutLE(b, 16, 4);
    PutLE(b, 1, 2);
    PutLE(b, static_cast<uint32_t>(channels), 2);
    PutLE(b, static_cast<uint32_t>(rate), 4);
    PutLE(b, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLE(b, static_cast<uint32_t>(channels * 2), 2);
    PutLE(b, 16, 2);
    Put(b, "data");
    PutLE(b, data, 4);
    for (int16_t s : samples) PutLE(b, static_cast<uint16_t>(s), 2);
    return b;
}

TEST(AudioClipTest, DecodesPcmWav) {
    std::string error;
    auto clip = AudioClip::DecodeWav("beep", Wav(2, 8000, {16384, -16384, 0, 32767}), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 8000);
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(0, 1), -0.5f);
    EXPECT_EQ(clip->Sample(5, 0), 0.0f);  // beyond the end reads silence
}

TEST(AudioClipTest, RejectsOrTrimsBadFilesWithoutReadingPastThem) {
    std::string error;
    EXPECT_FALSE(AudioClip::DecodeWav("x", {'R', 'I', 'F', 'F'}, error));
    EXPECT_NE(error.find("not a RIFF/WAVE"), std::string::npos);

    auto noRate = Wav(1, 0, {1, 2});
    EXPECT_FALSE(AudioClip::DecodeWav("x", noRate, error));
    EXPECT_NE(error.find("sample rate"), std::string::npos);

    // A data chunk that claims far more than the file holds keeps what is there.
    auto clip = AudioClip::DecodeWav("x", Wav(1, 8000, {100, 200, 300}, 1u << 30), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples(), 3);

    auto missing = AudioClip::LoadWav("/nonexistent/horn.wav", error);
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

// Energy of the clip at `hz` (a single DFT bin over the whole clip).
float Energy(const AudioClip& clip, float hz) {
    double re = 0, im = 0;
    for (int i = 0; i < clip.samples(); ++i) {
        double a = 2.0 * 3.14159265358979 * hz * i / clip.frequency();
        re += clip.Sample(i, 0) * std::cos(a);
        im += clip.Sample(i, 0) * std::sin(a);
    }
    return static_cast<float>((re * re + im * im) / clip.samples());
}

TEST(AudioClipTest, EveryBuiltInClipIsAudibleBoundedAndLoopsWithoutAClick) {
    struct Case {
        const char* name;
        bool loops;
    };
    const Case cases[] = {{"engine", true},      {"engine_idle", true}, {"engine_low", true},
                          {"engine_high", true}, {"horn", true},        {"siren", true},
                          {"brake", true},       {"music", true},       {"coin", false},
                          {"click", false},      {"indicator", false},  {"crash", false},
                          {"door_open", false},  {"door_close", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = ClipSynth::Named(c.name);
        ASSERT_TRUE(clip);
        ASSERT_GT(clip->samples(), 100);
        float peak = 0;
        for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        if (c.loops) {
            // The step from the last sample back to the first is no bigger than the clip's
            // ordinary steps.
            float biggest = 0;
            for (int i = 1; i < clip->samples(); ++i)
                biggest = std::max(biggest, std::fabs(clip->Sample(i, 0) - clip->Sample(i - 1, 0)));
            EXPECT_LE(std::fabs(clip->Sample(0, 0) - clip->Sample(clip->samples() - 1, 0)),
                      biggest);
        }
    }
    EXPECT_EQ(ClipSynth::Named("no-such-sound"), nullptr);
    // 900 rpm fires 30 times a second: the loop holds whole engine cycles.
    auto engine = ClipSynth::Engine(900, 0.5f);
    float cycles = engine->length() * 30.0f;
    EXPECT_NEAR(cycles, std::round(cycles), 0.01f);
    EXPECT_NE(ClipSynth::Engine(3000)->data(), engine->data());
}

TEST(AudioClipTest, EngineLayersAreRichInHarmonicsNotATone) {
    // Each layer fires at rpm / 30 Hz; an engine carries much of its sound above the firing
    // frequency, where a pure tone has none.
    struct Case {
        const char* name;
        float firing;
    };
    for (const Case& c : {Case{"engine_idle", 850.0f / 30}, Case{"engine_low", 2700.0f / 30},
                          Case{"engine_high", 3000.0f / 30}}) {
        SCOPED_TRACE(c.name);
        auto clip = ClipSynth::Named(c.name);
        float fundamental = Energy(*clip, c.firing);
        float upper = 0;
        for (int h = 2; h <= 7; ++h) upper += Energy(*clip, c.firing * static_cast<float>(h));
        EXPECT_GT(fundamental, 0.0f);
        EXPECT_GT(upper, 0.5f * fundamental);
    }
    // The high layer is brighter than idle: more of its energy sits in the upper harmonics.
    auto share = [](const char* name, float f) {
        auto clip = ClipSynth::Named(name);
        float low = Energy(*clip, f), high = 0;
        for (int h = 4; h <= 7; ++h) high += Energy(*clip, f * static_cast<float>(h));
        return high / (low + high);
    };
    EXPECT_GT(share("engine_high", 100.0f), share("engine_idle", 850.0f / 30));
}

TEST(AudioClipTest, TonalClipsSoundWhereTheyShould) {
    // Each sound's own pitch carries far more energy than a pitch it should not have.
    struct Case {
        const char* name;
        float own, foreign;
    };
    const Case cases[] = {
        {"horn", 420.0f, 300.0f},   {"horn", 500.0f, 700.0f},  // the horn's two notes
        {"siren", 1000.0f, 300.0f},                            // its sweep, 650-1350 Hz
        {"brake", 1800.0f, 600.0f},                            // the squeal
        {"coin", 1319.0f, 600.0f},  {"indicator", 3200.0f, 400.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = ClipSynth::Named(c.name);
        // A few bins around each pitch, so a sweep or a waver still counts.
        float own = 0, foreign = 0;
        for (float d = -20; d <= 20; d += 10) {
            own += Energy(*clip, c.own + d);
            foreign += Energy(*clip, c.foreign + d);
        }
        EXPECT_GT(own, 10.0f * foreign) << c.own << " Hz against " << c.foreign << " Hz";
    }
    // Percussive sounds die away: a crash or a door is loudest at its start.
    for (const char* name : {"crash", "door_close", "indicator"}) {
        SCOPED_TRACE(name);
        auto clip = ClipSynth::Named(name);
        auto rms = [&](int from, int to) {
            double sum = 0;
            for (int i = from; i < to; ++i) sum += clip->Sample(i, 0) * clip->Sample(i, 0);
            return std::sqrt(sum / std::max(1, to - from));
        };
        int n = clip->samples(), tenth = n / 10;
        EXPECT_GT(rms(0, tenth), 4.0 * rms(n - tenth, n));
    }
}

TEST(AudioClipTest, FindsRegisteredAndBuiltInClipsByName) {
    EXPECT_EQ(AudioClip::Find("no-such-clip"), nullptr);
    auto horn = AudioClip::Find("horn");
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->name(), "horn");
    EXPECT_EQ(AudioClip::Find("horn"), horn);  // made once
    AudioClip::Register(AudioClip::Silence("quiet", 1.0f));
    ASSERT_TRUE(AudioClip::Find("quiet"));
    EXPECT_FLOAT_EQ(AudioClip::Find("quiet")->length(), 1.0f);
}

}  // namespace
}  // namespace engine
