// Runs the probe scene in a real window under Xvfb with Mesa's software renderer and checks the
// written frame by regions, with tolerances: sky above, street below, the car and the glowing
// lamp where the camera projects them, a street light's pool of light, the button where the UI
// puts it, and the culled tower absent. Also checks that a mouse click reached the button.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

bool HaveXvfbRun() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

struct Pixel {
    int r = 0, g = 0, b = 0;
};

class Frame {
public:
    bool Load(const std::string& path) {
        int channels = 0;
        data_ = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
        return data_ != nullptr;
    }
    ~Frame() { stbi_image_free(data_); }
    int width() const { return width_; }
    int height() const { return height_; }
    // Mean colour of the (2r+1)² square around (x, y), top-left origin.
    Pixel Mean(int x, int y, int r = 4) const {
        long sum[3] = {}, n = 0;
        for (int yy = y - r; yy <= y + r; ++yy)
            for (int xx = x - r; xx <= x + r; ++xx) {
                if (xx < 0 || yy < 0 || xx >= width_ || yy >= height_) continue;
                const unsigned char* p = data_ + (yy * width_ + xx) * 3;
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
                ++n;
            }
        if (!n) return {};
        return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
                static_cast<int>(sum[2] / n)};
    }

private:
    unsigned char* data_ = nullptr;
    int width_ = 0, height_ = 0;
};

std::string Describe(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ")";
}

TEST(FrontendScreenshot, ShowsSkyStreetCarLampAndButton) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = std::filesystem::path(CD_BINARY_DIR) / "frontend-test";
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "probe.png").string();
    std::filesystem::remove(png);
    // xvfb-run stops its server when the probe exits, so no display outlives the test.
    // Leak checks stay off in the probe: the X, D-Bus and GL driver libraries keep allocations
    // for the process's life.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "
        "\"-screen 0 1280x720x24\" \"" CD_FRONTEND_PROBE "\" \"" +
        png + "\" > \"" + png + ".log\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "probe failed; see " << png << ".log";

    Frame frame;
    ASSERT_TRUE(frame.Load(png));
    ASSERT_EQ(frame.width(), 1280);
    ASSERT_EQ(frame.height(), 720);

    std::map<std::string, std::pair<float, float>> at;
    std::map<std::string, int> counts;
    std::ifstream info(png + ".txt");
    std::string name;
    std::string line;
    while (std::getline(info, line)) {
        std::istringstream in(line);
        float x = 0, y = 0;
        in >> name >> x;
        if (in >> y)
            at[name] = {x, y};
        else
            counts[name] = static_cast<int>(x);
    }
    ASSERT_TRUE(at.count("car") && at.count("lamp") && at.count("button") && at.count("street") &&
                at.count("pool"));
    auto pixelAt = [&](const std::string& n) {
        return frame.Mean(static_cast<int>(at[n].first), static_cast<int>(at[n].second));
    };

    Pixel sky = frame.Mean(640, 20, 6);
    EXPECT_GT(sky.b, 150) << "sky " << Describe(sky);
    EXPECT_GT(sky.b, sky.r + 40) << "sky " << Describe(sky);

    Pixel street = pixelAt("street");
    EXPECT_NEAR(street.r, street.b, 25) << "street is grey " << Describe(street);
    EXPECT_GT(street.r, 40) << "street is lit " << Describe(street);
    EXPECT_LT(street.b, sky.b - 40) << "street differs from sky " << Describe(street);

    Pixel car = pixelAt("car");
    EXPECT_GT(car.r, 120) << "car " << Describe(car);
    EXPECT_LT(car.g, car.r / 2) << "car " << Describe(car);
    EXPECT_LT(car.b, car.r / 2) << "car " << Describe(car);

    Pixel pool = pixelAt("pool");
    EXPECT_GT(pool.r, street.r + 40)
        << "the street light lights the street below it " << Describe(pool);
    EXPECT_GT(pool.r, pool.b + 20) << "in its own warm colour " << Describe(pool);

    Pixel lamp = pixelAt("lamp");
    EXPECT_GT(lamp.r, 200) << "the black lamp glows " << Describe(lamp);
    EXPECT_GT(lamp.g, 170) << "the black lamp glows " << Describe(lamp);

    Pixel button = pixelAt("button");
    EXPECT_GT(button.g, 170) << "button " << Describe(button);
    EXPECT_LT(button.r, 60) << "button " << Describe(button);

    Pixel far = pixelAt("far");
    EXPECT_LT(far.g, far.b + 10) << "the tower beyond its layer's cull distance is not drawn "
                                 << Describe(far);

    EXPECT_EQ(counts["clicks"], 1) << "a mouse click in the window presses the button once";

    ASSERT_TRUE(at.count("flare") && at.count("hiddenFlare") && at.count("darkFlare"));
    Pixel glare = pixelAt("flare");
    EXPECT_GT(glare.r, sky.r + 100) << "the flare glows red over the sky " << Describe(glare);
    Pixel beside = frame.Mean(static_cast<int>(at["flare"].first) + 120,
                              static_cast<int>(at["flare"].second), 3);
    EXPECT_NEAR(beside.r, sky.r, 20) << "the glow stays round its light " << Describe(beside);
    Pixel hidden = pixelAt("hiddenFlare");
    EXPECT_LT(hidden.r, 60) << "a flare behind the wall is hidden " << Describe(hidden);
    Pixel dark = pixelAt("darkFlare");
    EXPECT_NEAR(dark.r, sky.r, 15) << "a flare of brightness 0 adds nothing " << Describe(dark);
    EXPECT_EQ(counts["flares"], 2) << "the dimmed flare is not drawn at all";
}

}  // namespace
