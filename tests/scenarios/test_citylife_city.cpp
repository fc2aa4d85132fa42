// Life in the shipped city through the real game: pedestrians walk near the player and a hit
// keeps one down for 30 s without the civilian-dead event; the ambient zones fade with the
// distance; the playlist is heard piece after piece with no silence between them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "LifeScript.h"
#include "engine/audio/AudioClip.h"
#include "game/citylife/CityLifeSounds.h"

using nlohmann::json;
using scenario::Events;
using scenario::FieldOf;
using scenario::RunCity;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {
const char* kWalker = "\"City Life/Pedestrians/Pedestrian 1\"";
}

TEST(CityLife, PedestriansWalkAndAHitKeepsOneDownForThirtySeconds) {
    TempDir data;
    // No traffic: the walker is down from the hit, not from a car.
    ScriptResult r =
        RunCity(data.path(),
                std::string("call \"Traffic/Traffic Controller\" TrafficController "
                            "SetPopulated false\nwait 6\nfind Civilian\ninspect ") +
                    kWalker + "\ncall " + kWalker + " Civilian Hit\nwait 1\ninspect " + kWalker +
                    "\nwait 28.5\ninspect " + kWalker + "\nwait 1\ninspect " + kWalker + "\n",
                {"--trace"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("Civilian is not in Nav Mesh"), std::string::npos) << r.err;
    auto finds = r.Lines("find");
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_GE(finds[0]["paths"].size(), 5u) << "people on the pavements around the player";
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(inspects.size(), 4u);
    EXPECT_GT(FieldOf(inspects[0], "Civilian", "animSpeed").get<float>(), 0.2f) << "walking";
    EXPECT_TRUE(FieldOf(inspects[1], "Civilian", "IsKnockedOut").get<bool>());
    EXPECT_EQ(FieldOf(inspects[1], "Civilian", "stage"), -1);
    EXPECT_TRUE(FieldOf(inspects[2], "Civilian", "IsKnockedOut").get<bool>()) << "29.5 s down";
    EXPECT_FALSE(FieldOf(inspects[3], "Civilian", "IsKnockedOut").get<bool>()) << "up after 30 s";
    for (const auto& e : Events(r, "onCivilianDead"))
        EXPECT_NE(e["args"][0], "Pedestrian 1") << "a weapon hit raises no event";
}

TEST(CityLife, AmbientZonesFadeWithTheDistanceFromTheSquare) {
    TempDir data;
    // The square's centre is (-37, -37); its zone is full within 15 m and silent from 45 m.
    ScriptResult r = RunCity(data.path(), R"(wait 0.5
teleport player -37 0.2 -42 0
wait 0.5
inspect Ambient Zones/Square Ambience
teleport player -7 0.2 -37 0
wait 0.5
inspect Ambient Zones/Square Ambience
teleport player -37 0.2 30 0
wait 0.5
inspect Ambient Zones/Square Ambience
)");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    ASSERT_EQ(inspects.size(), 3u);
    const float full = FieldOf(inspects[0], "StaticAudioZone", "volume").get<float>();
    EXPECT_NEAR(FieldOf(inspects[0], "AudioSource", "volume").get<float>(), full, 1e-4f);
    EXPECT_NEAR(FieldOf(inspects[1], "AudioSource", "volume").get<float>(), full * 0.5f, 0.03f);
    EXPECT_EQ(FieldOf(inspects[2], "AudioSource", "volume").get<float>(), 0.0f);
}

TEST(CityLife, ThePlaylistIsHeardOneTwoThreeOneWithoutSilence) {
    TempDir data;
    const std::string wav = data.path() + "/mix.wav";
    // Far from every zone and car, so the music is what is heard.
    ScriptResult r = RunCity(data.path(), "wait 0.2\nteleport player -190 0.2 190 0\nwait 20\n",
                             {"--audio-out", wav});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    auto clip = engine::AudioClip::LoadWav(wav, error);
    ASSERT_TRUE(clip) << error;
    const int rate = clip->frequency();
    auto level = [&](double from, double seconds, float hz) {
        // Goertzel: the strength of one frequency in a stretch of the left channel.
        const int n = static_cast<int>(seconds * rate), start = static_cast<int>(from * rate);
        const double k = 2 * std::cos(2 * M_PI * hz / rate);
        double s1 = 0, s2 = 0;
        for (int i = 0; i < n; ++i) {
            double s0 = clip->Sample(start + i, 0) + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2) / n;
    };
    auto piece = [&](double from) {
        int best = 0;
        double strongest = 0;
        for (int p = 0; p < 3; ++p) {
            double l = level(from, 0.5, game::CityLifeSounds::kThemeBase[p]);
            if (l > strongest) strongest = l, best = p + 1;
        }
        return best;
    };
    // The first piece starts with the scene; each lasts 6 s.
    const double T = game::CityLifeSounds::kThemeSeconds;
    EXPECT_EQ(piece(1.0), 1);
    EXPECT_EQ(piece(T + 1.0), 2);
    EXPECT_EQ(piece(2 * T + 1.0), 3);
    EXPECT_EQ(piece(3 * T + 0.5), 1);
    // No stretch of silence across the hand-overs (10 ms windows).
    float quietest = 1;
    for (double t = 0.5; t + 0.01 < 19.5; t += 0.005) {
        double sum = 0;
        const int n = rate / 100, start = static_cast<int>(t * rate);
        for (int i = 0; i < n; ++i) sum += std::pow(clip->Sample(start + i, 0), 2);
        quietest = std::min(quietest, static_cast<float>(std::sqrt(sum / n)));
    }
    EXPECT_GT(quietest, 1e-3f) << "a gap between two pieces";
}

TEST(CityLife, PedestriansWalkingOnThePavementInAWindow) {
    if (!scenario::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir data;
    const std::string shot = data.path() + "/pedestrians.png";
    // On the square's west pavement, looking north along it while people come and go.
    auto run = scenario::PlayInWindow(data.path(),
                                      "wait 0.5\nteleport player -65 0.2 -62 0\n"
                                      "wait 7\nfind Civilian\nscreenshot " +
                                          shot + "\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto pixels = scenario::ReadPngRgb(shot);
    ASSERT_FALSE(pixels.empty()) << run.err;
    bool found = false;
    for (const std::string& line : run.OutLines())
        if (line.rfind("{\"find\"", 0) == 0) found = json::parse(line)["paths"].size() >= 5;
    EXPECT_TRUE(found) << run.out;
    std::filesystem::copy_file(shot, std::string(CD_BINARY_DIR) + "/pedestrians.png",
                               std::filesystem::copy_options::overwrite_existing);
}
