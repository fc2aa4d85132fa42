// The game heard through the real executable: a scripted headless run writes its own mix with
// --audio-out, and the tests read the signal back. Windows of the file line up with the script
// because the file is written in game time. A hard crash stands out without drowning the horn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ProcessRunner.h"
#include "engine/audio/AudioClip.h"

using scenario::TempDir;

namespace {

// Walk to the car, open the driver's door and get in (about 3.7 s), then the rest.
const char* kGetIn = R"(wait 0.5
teleport player -74 0 -37 90
hold move-y 1
wait 0.7
hold move-y 0
wait 0.5
interact Door FL
wait 2
press FPS Canvas/Enter Car Button
)";

// From 3.7 s: idle to 7.7 s, full throttle to 13.7 s, the horn to 14.7 s, brake to a stop by
// 18.7 s, then a run-up from the east side of the street into the building on its west side.
const char* kDrive = R"(wait 4
hold throttle 1
wait 6
hold throttle 0
key H down
wait 1
key H up
hold brake 1
wait 4
hold brake 0
teleport car -68 0.7 -29 270
wait 1
hold throttle 1
wait 4
hold throttle 0
wait 0.5
dump
)";

struct Signal {
    engine::AudioClipPtr clip;
    double gameTime = -1;  // of the run's last dump
    // Mixed to mono.
    float At(int i) const { return 0.5f * (clip->Sample(i, 0) + clip->Sample(i, 1)); }
    int Index(double seconds) const { return static_cast<int>(seconds * clip->frequency()); }
    float Rms(double from, double to) const {
        double sum = 0;
        int a = Index(from), b = Index(to);
        for (int i = a; i < b; ++i) sum += At(i) * At(i);
        return b > a ? static_cast<float>(std::sqrt(sum / (b - a))) : 0.0f;
    }
    // Crossings a second of the signal below ~400 Hz (a one-pole low-pass first): it rises and
    // falls with the pitch of the engine's body, whatever its hiss.
    float LowPitch(double from, double to) const {
        const float a =
            1.0f - std::exp(-2.0f * 3.14159265f * 400.0f / static_cast<float>(clip->frequency()));
        float y = 0, last = 0;
        int crossings = 0;
        for (int i = Index(from); i < Index(to); ++i) {
            y += a * (At(i) - y);
            if ((y < 0) != (last < 0)) ++crossings;
            last = y;
        }
        return static_cast<float>(crossings) / 2.0f / static_cast<float>(to - from);
    }
    // The loudest 50 ms within the span.
    float PeakRms(double from, double to) const {
        float best = 0;
        for (double t = from; t + 0.05 <= to; t += 0.025) best = std::max(best, Rms(t, t + 0.05));
        return best;
    }
};

Signal Record(const TempDir& data, const std::string& script, const std::string& wav) {
    std::string path = data.path() + "/script.txt";
    std::ofstream(path) << script;
    auto r = scenario::Run(CD_GAME_BINARY, {"--headless", "--data-dir", data.path(), "--scene",
                                            "city", "--script", path, "--audio-out", wav});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    Signal s{engine::AudioClip::LoadWav(wav, error)};
    EXPECT_TRUE(s.clip) << error;
    for (const std::string& line : r.OutLines()) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("t")) s.gameTime = j["t"].get<double>();
    }
    return s;
}

TEST(RecordedMix, IdleThrottleHornAndCrashAreHeardInTheRecordedMix) {
    TempDir data;
    const std::string wav = data.path() + "/drive.wav";
    // On an empty street: no other car's horn or crash in the windows measured.
    Signal s = Record(data,
                      std::string("call Traffic/Traffic Controller TrafficController SetPopulated "
                                  "false\n") +
                          kGetIn + kDrive,
                      wav);
    ASSERT_TRUE(s.clip);
    // The file is as long as the game ran, to a frame (the run ends a frame after its dump).
    ASSERT_GT(s.gameTime, 24.0);
    EXPECT_NEAR(s.clip->length(), s.gameTime, 1.5 / 60);

    const float beforeDoor = s.Rms(0.6, 1.6), door = s.PeakRms(1.7, 2.2);
    const float idle = s.Rms(4.7, 7.7), full = s.Rms(10.7, 13.7);
    const float idlePitch = s.LowPitch(4.7, 7.7), fullPitch = s.LowPitch(10.7, 13.7);
    const float horn = s.Rms(13.85, 14.65);
    const float beforeCrash = s.Rms(20.2, 21.0);  // the run-up, on full throttle
    const float crash = s.PeakRms(20.2, 24.2);
    std::printf(
        "door %.4f over %.4f; idle rms %.4f pitch %.0f/s; full throttle rms %.4f pitch %.0f/s; "
        "horn %.4f; "
        "run-up %.4f, loudest crash 50 ms %.4f\n",
        door, beforeDoor, idle, idlePitch, full, fullPitch, horn, beforeCrash, crash);

    EXPECT_GT(door, beforeDoor * 1.5f) << "the driver's door is heard opening";
    EXPECT_GT(idle, 0.01f) << "the idling engine is heard";
    EXPECT_GT(full, idle * 1.3f) << "louder on the throttle";
    EXPECT_GT(fullPitch, idlePitch * 1.5f) << "higher revs, higher pitch";
    EXPECT_GT(horn, full * 1.5f) << "the horn stands out over the engine";
    EXPECT_GT(crash, beforeCrash * 2.0f) << "the crash is a jump in level";
}

TEST(RecordedMix, AHardCrashIsNoLouderThanTheHorn) {
    TempDir data;
    const std::string wav = data.path() + "/crash.wav";
    // Full throttle from a standstill down the street, into the building at its end at about
    // 60 km/h.
    Signal s = Record(data,
                      std::string("call Traffic/Traffic Controller TrafficController SetPopulated "
                                  "false\n") +
                          kGetIn + R"(wait 1
key H down
wait 1
key H up
wait 0.5
teleport car -45 0.7 -29 270
wait 1
hold throttle 1
wait 5
hold throttle 0
wait 1
dump
)",
                      wav);
    ASSERT_TRUE(s.clip);
    const float horn = s.Rms(4.85, 5.65);
    // The loudest second and the loudest 50 ms of the run-up and the crash.
    float crashSecond = 0;
    for (double t = 7.2; t + 1 <= 13.2; t += 0.1)
        crashSecond = std::max(crashSecond, s.Rms(t, t + 1));
    const float crashPeak = s.PeakRms(7.2, 13.2), runUp = s.Rms(9.2, 10.2);
    auto dbfs = [](float rms) { return 20.0f * std::log10(std::max(rms, 1e-6f)); };
    std::printf("horn %.1f dBFS; run-up %.1f dBFS; crash second %.1f dBFS, loudest 50 ms %.1f\n",
                dbfs(horn), dbfs(runUp), dbfs(crashSecond), dbfs(crashPeak));
    EXPECT_GT(crashPeak, runUp * 1.5f) << "the crash still stands out over the engine";
    EXPECT_LT(dbfs(crashPeak), -12.0f) << "in line with the engine and horn, not far over";
    EXPECT_LT(dbfs(crashSecond), -12.0f);
    EXPECT_LT(crashPeak, horn);
}

TEST(RecordedMix, TheMainMenuPlaysTheMusicQuietly) {
    TempDir data;
    const std::string wav = data.path() + "/menu.wav";
    std::string path = data.path() + "/script.txt";
    std::ofstream(path) << "wait 3\ndump\n";
    auto r = scenario::Run(CD_GAME_BINARY, {"--headless", "--data-dir", data.path(), "--scene",
                                            "mainmenu", "--script", path, "--audio-out", wav});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    Signal s{engine::AudioClip::LoadWav(wav, error)};
    ASSERT_TRUE(s.clip) << error;
    const float music = s.Rms(0.5, 2.5);
    std::printf("main menu %.1f dBFS\n", 20.0f * std::log10(std::max(music, 1e-6f)));
    EXPECT_GT(music, 0.003f) << "not silent";
    EXPECT_LT(music, 0.1f) << "quietly, under the game's own sounds";
}

TEST(RecordedMix, TheSoundSwitchOffSilencesTheEngine) {
    TempDir data;
    auto set = scenario::Run(
        CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "set-int", "settings_sound", "0"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    Signal s = Record(data, std::string(kGetIn) + "wait 3\nhold throttle 1\nwait 3\n",
                      data.path() + "/off.wav");
    ASSERT_TRUE(s.clip);
    EXPECT_GT(s.clip->length(), 9.6);
    EXPECT_LT(s.Rms(0, 9.7), 1e-4f) << "switched off, nothing is heard: not even the engine";
}

TEST(RecordedMix, TheCarRadioPlaysWhenSwitchedOnAndFallsSilentWhenOff) {
    TempDir data;
    const char* script = R"(wait 0.5
teleport player -66 0 -37 270
wait 1.5
press Interaction Canvas/Container/Radio Thumb Button/Toggle
wait 4
press Interaction Canvas/Container/Radio Thumb Button/Toggle
wait 2
)";
    Signal s = Record(data, script, data.path() + "/radio.wav");
    ASSERT_TRUE(s.clip);
    const float before = s.Rms(0.8, 1.9), on = s.Rms(2.5, 5.9), after = s.Rms(6.5, 7.9);
    std::printf("before %.4f, radio on %.4f, off again %.4f\n", before, on, after);
    EXPECT_GT(on, before * 1.3f);
    EXPECT_GT(on, after * 1.3f);
}

TEST(RecordedMix, TheSameScriptIsHeardTheSameEveryRun) {
    std::string bytes[2];
    for (std::string& b : bytes) {
        TempDir data;
        const std::string wav = data.path() + "/again.wav";
        Signal s = Record(data, std::string(kGetIn) + "hold throttle 1\nwait 2\n", wav);
        ASSERT_TRUE(s.clip);
        std::ifstream in(wav, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_GT(bytes[0].size(), 44u + 5 * 44100 * 4);
    EXPECT_TRUE(bytes[0] == bytes[1]) << "two runs of one script differ in sound";
}

TEST(RecordedMix, AWindowRunIsRecordedTooAndSaysOnceWhenItHasNoSoundDevice) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    TempDir data;
    const std::string script = data.path() + "/script.txt", wav = data.path() + "/window.wav";
    std::ofstream(script) << kGetIn << "wait 3\ndump\n";
    auto r = scenario::Run("/usr/bin/env", {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24",
                                            CD_GAME_BINARY, "--data-dir", data.path(), "--scene",
                                            "city", "--script", script, "--audio-out", wav});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int deviceLines = 0;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) {
        const bool ours = line.find("no sound device") != std::string::npos;
        if (!ours) {
            EXPECT_EQ(line.find("ALSA"), std::string::npos)
                << "the sound libraries' own complaints: " << line;
        }
        deviceLines += ours;
    }
    EXPECT_LE(deviceLines, 1) << r.err;
    std::string error;
    auto clip = engine::AudioClip::LoadWav(wav, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GT(clip->length(), 6.5f);
    Signal s{clip};
    EXPECT_GT(s.Rms(4.5, 6.5), 0.01f) << "the idling engine, as in a headless run";
}

TEST(RecordedMix, AnUnwritableAudioFileStopsTheRunWithItsName) {
    TempDir data;
    auto r =
        scenario::Run(CD_GAME_BINARY, {"--headless", "--data-dir", data.path(), "--seconds", "1",
                                       "--audio-out", data.path() + "/no/such/dir/out.wav"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no/such/dir/out.wav"), std::string::npos) << r.err;
}

TEST(RecordedMix, TheIndicatorTicksOnceASecond) {
    // The same drive with and without the left indicator: what differs is the tick.
    TempDir quiet, ticking;
    const std::string rest = "wait 1\n";
    Signal a =
        Record(quiet, std::string(kGetIn) + rest + "wait 4\ndump\n", quiet.path() + "/a.wav");
    Signal b = Record(ticking, std::string(kGetIn) + rest + "key Q down\nkey Q up\nwait 4\ndump\n",
                      ticking.path() + "/b.wav");
    ASSERT_TRUE(a.clip && b.clip);
    const double from = b.gameTime - 3.5, to = b.gameTime - 0.5;
    // Onsets of the difference, at least 0.3 s apart (a tick is one short click).
    int ticks = 0, last = -b.clip->frequency();
    for (int i = b.Index(from); i < b.Index(to); ++i)
        if (std::fabs(b.At(i) - a.At(i)) > 0.02f && i - last > b.clip->frequency() * 3 / 10) {
            ++ticks;
            last = i;
        }
    EXPECT_GE(ticks, 2) << "a tick a second for three seconds";
    EXPECT_LE(ticks, 4);
}

}  // namespace
