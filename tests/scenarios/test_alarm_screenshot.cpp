// The jewellery store's alarm seen and heard through the real game in a window: dark before the
// window is smashed, its lamp flashing red over the door afterwards with the siren in the
// recorded mix, and dark and silent again once the robbery is given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LifeScript.h"
#include "Picture.h"
#include "ProcessRunner.h"
#include "engine/audio/AudioClip.h"

namespace {

// Where the player stands to watch the store: across the street, the lamp up and to the right of
// the mission panel (around pixel 896, 272 of a 1280x720 window).
const char* kWatch = "teleport player 108 0 72 0\n";

// Bright red pixels in the box round the lamp.
int RedAtTheLamp(const std::string& png) {
    scenario::Picture p;
    if (!p.Load(png)) return -1;
    int red = 0;
    for (int y = 240; y < 305; ++y)
        for (int x = 850; x < 950; ++x) {
            const unsigned char* c = p.At(x, y);
            if (c[0] > 220 && c[1] < 110 && c[2] < 110) ++red;
        }
    return red;
}

// Root mean square of the mixed signal between two game times.
float Loudness(const engine::AudioClip& clip, double from, double to) {
    const int a = static_cast<int>(from * clip.frequency());
    const int b = static_cast<int>(to * clip.frequency());
    double sum = 0;
    for (int i = a; i < b; ++i) {
        const float v = 0.5f * (clip.Sample(i, 0) + clip.Sample(i, 1));
        sum += v * v;
    }
    return b > a ? static_cast<float>(std::sqrt(sum / (b - a))) : 0.0f;
}

}  // namespace

TEST(AlarmScreenshot, TheStoreAlarmFlashesAndSoundsAfterTheWindowBreaksAndStopsAtTheEnd) {
    if (!scenario::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    scenario::TempDir data;
    const std::string dir = data.path() + "/";
    const std::string wav = dir + "alarm.wav";
    auto shot = [&](const std::string& name) { return "screenshot " + dir + name + ".png\n"; };
    std::string script = std::string(R"(wait 0.5
call Traffic/Traffic Controller TrafficController SetPopulated false
teleport player 108 0 84.5 0
wait 1
press Mission Canvas/Enter Dialog/Start/Start Button
wait 0.3
teleport player 105 0 88 0
wait 0.7
interact Take Thumb
)") + kWatch + "wait 0.3\n" +
                         shot("before") + "dump\nteleport player 111 0 91.4 0\nwait 0.3\n" +
                         "press Weapon Canvas/Fire Button\nwait 0.7\n" + kWatch + "wait 1\ndump\n";
    const std::vector<std::string> flashing = {"on1", "on2", "on3", "on4", "on5"};
    for (const std::string& name : flashing) script += shot(name) + "wait 0.1\n";
    script += "dump\npress Mission Canvas/Mission Panel/Give Up Button\nwait 0.5\ndump\n";
    const std::vector<std::string> after = {"off1", "off2", "off3"};
    for (const std::string& name : after) script += shot(name) + "wait 0.1\n";
    script += "wait 0.5\ndump\nquit\n";
    std::ofstream(dir + "window.txt") << script;

    auto run = scenario::Run(
        "/usr/bin/env",
        {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", CD_GAME_BINARY, "--scene", "city",
         "--data-dir", data.path(), "--script", dir + "window.txt", "--audio-out", wav},
        120);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<double> marks;  // game times of the dumps
    for (const std::string& line : run.OutLines()) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("t") && j.contains("money"))
            marks.push_back(j["t"].get<double>());
    }
    ASSERT_EQ(marks.size(), 5u) << run.err;

    // Before the break the lamp is dark; after it, of frames a tenth of a second apart some
    // show it lit red and some dark; given up, it stays dark.
    EXPECT_EQ(RedAtTheLamp(dir + "before.png"), 0);
    std::vector<int> reds;
    for (const std::string& name : flashing) reds.push_back(RedAtTheLamp(dir + name + ".png"));
    EXPECT_GT(*std::max_element(reds.begin(), reds.end()), 40) << "lit";
    EXPECT_EQ(*std::min_element(reds.begin(), reds.end()), 0) << "and dark again";
    for (const std::string& name : after) EXPECT_EQ(RedAtTheLamp(dir + name + ".png"), 0) << name;

    // The siren: well above the street's own sound while the alarm is on, gone after.
    std::string error;
    engine::AudioClipPtr clip = engine::AudioClip::LoadWav(wav, error);
    ASSERT_TRUE(clip) << error;
    const float quiet = Loudness(*clip, marks[0] - 0.8, marks[0]);
    const float alarm = Loudness(*clip, marks[1], marks[2]);
    const float afterEnd = Loudness(*clip, marks[3] + 0.2, marks[4]);
    EXPECT_GT(alarm, 2.5f * quiet) << quiet << " " << alarm;
    EXPECT_LT(afterEnd, 1.5f * quiet) << quiet << " " << afterEnd;

    const auto lit = std::max_element(reds.begin(), reds.end()) - reds.begin();
    std::filesystem::copy_file(dir + flashing[static_cast<size_t>(lit)] + ".png",
                               std::string(CD_BINARY_DIR) + "/jewellery-alarm.png",
                               std::filesystem::copy_options::overwrite_existing);
}
