// Share from the pause menu says on screen where it saved, in the player's language, and the
// note goes after a few seconds, through the real executable.
#include <gtest/gtest.h>

#include <fstream>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::TempDir;
using scenario::UiShown;
using scenario::UiText;

namespace {

const char* kShare = R"(wait 0.5
call "Pause Canvas" GamePause Pause
ui
press "Pause Canvas/Pause Screen/Share Button"
wait 0.3
ui
wait 4
ui
)";

const char* kToast = "Pause Canvas/Share Toast/Text";

}  // namespace

TEST(ShareToast, AShareSaysWhereItSavedInThePlayersLanguageThenGoes) {
    struct Case {
        const char* locale;
        const char* saved;  // how the note starts
    };
    for (const Case& c :
         {Case{"en_GB.UTF-8", "Saved to "}, Case{"de_DE.UTF-8", "Gespeichert unter "},
          Case{"es_ES.UTF-8", "Guardado en "}}) {
        SCOPED_TRACE(c.locale);
        TempDir dir;
        std::ofstream(dir.path() + "/s.txt") << kShare;
        // The game takes the desktop's language the first time it runs.
        auto run = scenario::Run(
            "/usr/bin/env", {"LANG=" + std::string(c.locale),
                             "LC_ALL=", "LC_MESSAGES=", CD_GAME_BINARY, "--headless", "--scene",
                             "city", "--data-dir", dir.path(), "--script", dir.path() + "/s.txt"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<json> uis;
        for (const std::string& line : run.OutLines()) {
            json j = json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.contains("ui") && j["ui"].is_object()) uis.push_back(j);
        }
        ASSERT_EQ(uis.size(), 3u);
        EXPECT_FALSE(UiShown(uis[0], kToast)) << "nothing shared yet";
        ASSERT_TRUE(UiShown(uis[1], kToast));
        EXPECT_EQ(UiText(uis[1], kToast), c.saved + dir.path() + "/shared");
        EXPECT_FALSE(UiShown(uis[2], kToast)) << "gone a few seconds later, still paused";
    }
}
