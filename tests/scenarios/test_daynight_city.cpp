// Day and night in the shipped city: the lamps are dark by day and every lamp lights once the
// sun is low, and goes out again in the morning; a window screenshot of a street at night.
#include <gtest/gtest.h>

#include <filesystem>

#include "LifeScript.h"

using nlohmann::json;
using scenario::FieldOf;
using scenario::RunCity;
using scenario::ScriptResult;
using scenario::TempDir;

TEST(DayNightCity, LampsAreDarkByDayLightAtNightAndGoOutInTheMorning) {
    TempDir data;
    // The sky turns 40 times faster: a day half-turn in 15 s, a night in 6 s.
    ScriptResult r = RunCity(data.path(), R"(wait 0.5
inspect Sun
find StreetLightFlare
find EmitRenderer
set Sun Sun skySpeed 40
wait 14
inspect Sun
find StreetLightFlare
wait 9
inspect Sun
find StreetLightFlare
)");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto inspects = r.Lines("inspect");
    auto finds = r.Lines("find");
    ASSERT_EQ(inspects.size(), 3u) << r.err;
    ASSERT_EQ(finds.size(), 4u);
    const size_t lamps = finds[1]["paths"].size();  // every street lamp's glowing head
    EXPECT_GT(lamps, 250u);
    finds.erase(finds.begin() + 1);
    EXPECT_FALSE(FieldOf(inspects[0], "Sun", "IsLightsEnabled").get<bool>());
    EXPECT_GT(FieldOf(inspects[0], "Sun", "dayFactor").get<float>(), 0.3f);
    EXPECT_TRUE(finds[0]["paths"].empty()) << "no lamp burns by day";

    EXPECT_TRUE(FieldOf(inspects[1], "Sun", "IsLightsEnabled").get<bool>());
    EXPECT_LT(FieldOf(inspects[1], "Sun", "dayFactor").get<float>(), 0.3f);
    // Every street lamp of the city is lit.
    EXPECT_EQ(finds[1]["paths"].size(), lamps);

    EXPECT_FALSE(FieldOf(inspects[2], "Sun", "IsLightsEnabled").get<bool>()) << "morning again";
    EXPECT_TRUE(finds[2]["paths"].empty());
}

TEST(DayNightCity, AStreetAtNightWithItsLampsLit) {
    if (!scenario::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir data;
    const std::string shot = data.path() + "/night.png";
    // Turned toward the street ahead of the start, the sky hurried on into the night.
    auto run = scenario::PlayInWindow(data.path(),
                                      "set Sun Sun skySpeed 60\nwait 11\n"
                                      "set Sun Sun skySpeed 0\nwait 0.5\nscreenshot " +
                                          shot + "\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(shot)) << run.err;
    const auto pixels = scenario::ReadPngRgb(shot);
    ASSERT_FALSE(pixels.empty());
    // Night: most of the picture is dark, yet the lamps make warm bright spots.
    int dark = 0, warm = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        if (r + g + b < 150) ++dark;
        if (r > 180 && g > 140 && b < 150) ++warm;
    }
    const int total = static_cast<int>(pixels.size() / 3);
    EXPECT_GT(dark, total / 2) << "night looks like night";
    EXPECT_GT(warm, 200) << "lit lamps";
    std::filesystem::copy_file(shot, std::string(CD_BINARY_DIR) + "/night-street.png",
                               std::filesystem::copy_options::overwrite_existing);
}
