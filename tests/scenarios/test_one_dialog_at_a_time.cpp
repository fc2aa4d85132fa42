// Dialogs that would pile up come one after the other, through the real executable: a finished
// mission's popup closes at the next mission's circle, and on a first start the daily bonus
// waits until the privacy notice is accepted.
#include <gtest/gtest.h>

#include "GameScript.h"
#include "ScriptPlay.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;
using scenario::UiShown;

namespace {

std::vector<json> Uis(const ScriptResult& r) {
    std::vector<json> out;
    for (const json& line : r.Lines("ui"))
        if (line["ui"].is_object()) out.push_back(line);
    return out;
}

}  // namespace

TEST(OneDialogAtATime, AFinishedMissionsPopupClosesAtTheNextMissionsCircle) {
    TempDir data;
    // Onto the cash bonus circle, through its first-time panel (which starts it), then onto the
    // checkpoint run's circle beside it.
    ScriptResult r = RunScript(data.path(), std::string(scenario::kGetIntoTheCar) + R"(wait 2
teleport car -58 0.8 -33 0
wait 1.5
press "Mission Canvas/Enter Dialog/Start/Start Button"
wait 0.5
press "Mission Canvas/Cash Tutorial/Go Button"
wait 1
ui
teleport car -56 0.8 -40 0
wait 1.5
ui
)");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<json> uis = Uis(r);
    ASSERT_EQ(uis.size(), 2u);
    EXPECT_TRUE(UiShown(uis[0], "Mission Canvas/Finished Popup/Title")) << "the bonus was paid";
    EXPECT_TRUE(UiShown(uis[1], "Mission Canvas/Enter Dialog/Title")) << "the next offer";
    EXPECT_FALSE(UiShown(uis[1], "Mission Canvas/Finished Popup/Title")) << "the last result went";
}

TEST(OneDialogAtATime, TheDailyBonusWaitsForThePrivacyNoticeOnAFirstStart) {
    TempDir data;
    ScriptResult r = RunScript(data.path(),
                               "wait 0.5\nui\n"
                               "press \"Privacy Canvas/Privacy Policy/Accept Button\"\n"
                               "wait 0.3\nui\n",
                               {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<json> uis = Uis(r);
    ASSERT_EQ(uis.size(), 2u);
    EXPECT_TRUE(UiShown(uis[0], "Privacy Canvas/Privacy Policy/Accept Button"));
    EXPECT_FALSE(UiShown(uis[0], "Bonus Canvas/Daily Bonus/Close Button")) << "not both at once";
    EXPECT_FALSE(UiShown(uis[1], "Privacy Canvas/Privacy Policy/Accept Button"));
    EXPECT_TRUE(UiShown(uis[1], "Bonus Canvas/Daily Bonus/Close Button")) << "then the bonus";
}
