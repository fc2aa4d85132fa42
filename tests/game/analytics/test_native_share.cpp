// Sharing writes the capture and the invitation into the share folder, after the capture is on
// disk, and opens the folder without a shell.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AnalyticsFixture.h"
#include "engine/runtime/GameObject.h"
#include "game/analytics/NativeShare.h"
#include "game/monetization/UrlOpener.h"

namespace analytics_test {
namespace {

// Opened as binary so that line ends are compared byte for byte on each platform. A file that
// cannot be opened reads as an empty string, which then fails the comparison in the test.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class NativeShareTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        game::NativeShare::dataDirectory = dir;
        // Stands in for the system's launcher: it records the path and reports success, so no
        // window opens during a test. It captures this fixture, which is why TearDown has to
        // remove it.
        game::SetUrlLauncher([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
        game::AdsSettingsV2::Instance().appLinkGP = "https://store.example/citydrive";
        share = engine::GameObject::Create("Share Button")->AddComponent<game::NativeShare>();
    }
    void TearDown() override {
        // These hooks are static and outlive the test, and a capture lambda may refer to a test's
        // local variables, so they are reset before the base fixture is taken down.
        game::NativeShare::capture = nullptr;
        game::NativeShare::dataDirectory.clear();
        game::SetUrlLauncher(nullptr);
        AnalyticsFixture::TearDown();
    }
    game::NativeShare* share = nullptr;
    std::vector<std::string> opened;
};

TEST_F(NativeShareTest, ShareWaitsForTheCaptureThenWritesPictureAndInvitation) {
    int captures = 0;
    // Writes the running count into the file, so the picture's content tells which capture was
    // shared.
    game::NativeShare::capture = [&captures](const std::string& path, std::string&) {
        ++captures;
        std::ofstream(path, std::ios::binary) << "PNG frame " << captures;
        return true;
    };
    share->Share();
    EXPECT_EQ(captures, 0) << "the capture is taken at the end of the frame";
    EXPECT_TRUE(game::NativeShare::lastText.empty());
    Run(1);
    ASSERT_EQ(captures, 1);
    // lastText holds the path of the written file, not the message itself, so the file is read
    // back. The invitation is one line, the market link a second, each with its own line end.
    EXPECT_EQ(Read(game::NativeShare::lastText),
              "Download now! Mobile game CityDrive\n" +
                  game::AdsSettingsV2::Instance().AppMarketURL() + "\n");
    EXPECT_EQ(Read(game::NativeShare::lastImage), "PNG frame 1");
    EXPECT_EQ(game::NativeShare::lastImage.parent_path(), dir / "shared");
    // The launcher receives the folder, once, and not the two files.
    EXPECT_EQ(opened, std::vector<std::string>{(dir / "shared").string()});
}

TEST_F(NativeShareTest, WithoutAWindowTheTextIsSharedAlone) {
    // {0} is where the game's name goes. No capture hook is set in this test, so no picture can be
    // made.
    share->messageFormat = "Play {0} with me";
    share->Share();
    Run(1);
    EXPECT_TRUE(game::NativeShare::lastImage.empty());
    // "Play CityDrive with me" is 22 characters; what follows it in the file is left out of the
    // comparison.
    EXPECT_EQ(Read(game::NativeShare::lastText).substr(0, 22), "Play CityDrive with me");
}

TEST(UrlOpenerFolders, OnlyExistingAbsoluteFoldersOpen) {
    std::vector<std::string> opened;
    game::SetUrlLauncher([&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    EXPECT_FALSE(game::OpenLocalFolder("relative/folder"));
    EXPECT_FALSE(game::OpenLocalFolder("/no/such/folder/here"));
    EXPECT_TRUE(game::OpenLocalFolder(std::filesystem::temp_directory_path()));
    // Only one path reached the launcher, so the two refused folders were turned down before any
    // attempt to open them.
    EXPECT_EQ(opened.size(), 1u);
    // The launcher refers to the local vector above, so it is removed before the function returns.
    game::SetUrlLauncher(nullptr);
}

}  // namespace
}  // namespace analytics_test
