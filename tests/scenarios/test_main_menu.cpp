// The main menu through the real executable: the garage's car toggles and their buttons, the
// countdown of a time-locked car, the car the city then starts with, the daily bonus with the
// clock moved, the interstitial gate and the money shop's videos with the ads failing or not.
#include <gtest/gtest.h>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

using scenario::UiElement;
using scenario::UiPressable;
using scenario::UiShown;
using scenario::UiText;

// Root of the paths the menu checks build, as in "Menu Canvas/Start Button". It is a plain
// pointer, so it has to become a std::string before another literal can be added to it with +.
constexpr const char* kMenu = "Menu Canvas";

}  // namespace

// One script run supplies every check: the four ui commands give uis[0] to uis[3] in script order.
// They show the menu before the privacy notice is accepted, with Car 3 picked while locked, with
// Car 3 picked after the clock has moved, and after Select Car. Adding or moving a ui command
// shifts the indexes used below.
TEST(MainMenu, GarageShowsTheCatalogueAndTheChosenCarDrivesInTheCity) {
    TempDir data;
    // The clock moves 86401 s, one second past 24 x 3600 = 86400, so the lock has run out whatever
    // the waits add. The 1.1 s wait after it gives the menu more than a second of running time
    // before it is read again.
    ScriptResult r = RunScript(data.path(),
                               "wait 0.5\n"
                               "ui\n"
                               "press Privacy Canvas/Privacy Policy/Accept Button\n"
                               "press Menu Canvas/Car Toggles/Car 3\n"
                               "wait 1.1\n"
                               "ui\n"
                               "clock +86401\n"
                               "wait 1.1\n"
                               "ui\n"
                               "press Menu Canvas/Select Car Button\n"
                               "ui\n"
                               "press Menu Canvas/Start Button\n"
                               "wait 4\n"
                               "dump\n",
                               {"--scene", "mainmenu"});
    // ASSERT rather than EXPECT here and on the count below: after a failed run the indexed reads
    // further down would go past the end of the results.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 4u);
    const std::string m = kMenu;

    // First launch: the first car is the player's, shown with its figures and the start button.
    EXPECT_TRUE(UiShown(uis[0], "Privacy Canvas/Privacy Policy/Accept Button"));
    EXPECT_TRUE(UiShown(uis[0], m + "/Start Button"));
    EXPECT_TRUE(UiShown(uis[0], m + "/Tuning Button"));
    // Start and Select Car take turns: Start shows for the car that is already the player's,
    // Select Car for an open car that is not yet chosen. A locked car shows no Start button, as
    // uis[1] checks.
    EXPECT_FALSE(UiShown(uis[0], m + "/Select Car Button"));
    EXPECT_EQ(UiText(uis[0], m + "/Engine Type"), "1.4 L I4");
    EXPECT_EQ(UiText(uis[0], m + "/Power"), "95");
    EXPECT_EQ(UiText(uis[0], m + "/Max Speed"), "170");
    EXPECT_TRUE(UiShown(uis[0], m + "/Car Toggles/Car 0/Default"));
    EXPECT_FALSE(UiShown(uis[0], m + "/Car Toggles/Car 4"));  // only four cars in the catalogue

    // The police car opens after 24 hours of play: locked, dimmed, counting down.
    EXPECT_FALSE(UiShown(uis[1], "Privacy Canvas/Privacy Policy/Accept Button"));
    EXPECT_TRUE(UiShown(uis[1], m + "/Buy Car Label"));
    EXPECT_FALSE(UiShown(uis[1], m + "/Start Button"));
    EXPECT_FALSE(UiShown(uis[1], m + "/Tuning Button"));
    // A day less the second or so the game has been running (hours unpadded).
    EXPECT_EQ(UiText(uis[1], m + "/Lock Timer").rfind("23:59:", 0), 0u)
        << UiText(uis[1], m + "/Lock Timer");
    // The toggle itself is dimmed, not hidden, so a locked car can still be picked and looked at.
    // The comparison has a tolerance because 0.3 has no exact binary form.
    EXPECT_NEAR((*UiElement(uis[1], m + "/Car Toggles/Car 3"))["alpha"].get<double>(), 0.3, 1e-3);

    // A day later it can be chosen; marked as the player's car, the city starts with it.
    EXPECT_TRUE(UiShown(uis[2], m + "/Select Car Button"));
    EXPECT_EQ(UiText(uis[2], m + "/Lock Timer"), "");
    EXPECT_TRUE(UiShown(uis[3], m + "/Start Button"));
    auto dumps = r.Lines("t");
    ASSERT_EQ(dumps.size(), 1u);
    // Car 3 in the menu is the police car, and the dump comes from the city 4 s after Start. This
    // shows that the choice made in the menu survives the change of scene.
    EXPECT_EQ(dumps[0]["car"]["id"], "police") << dumps[0].dump();
}

#ifdef CD_TOOL_BINARY
// Plants a car id that the catalogue does not have, using the tool on the same data directory
// before the game first runs. The menu then has to behave as on a first launch, with the first car
// marked and startable.
TEST(MainMenu, AStoredCarThatLeftTheCatalogueFallsBackToTheFirst) {
    TempDir data;
    auto set = scenario::Run(
        CD_TOOL_BINARY,
        {"--data-dir", data.path(), "prefs", "set-string", "player_car", "scrapped"}, 30);
    ASSERT_EQ(set.exitCode, 0) << set.err;
    ScriptResult r = RunScript(data.path(), "wait 0.3\nui\n", {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 1u);
    EXPECT_TRUE(UiShown(uis[0], std::string(kMenu) + "/Car Toggles/Car 0/Default"));
    EXPECT_TRUE(UiShown(uis[0], std::string(kMenu) + "/Start Button"));
    EXPECT_EQ(UiText(uis[0], std::string(kMenu) + "/Engine Type"), "1.4 L I4");
    // Reading the key back after the game has ended shows that the fallback is written to the
    // store, replacing "scrapped", and not just displayed.
    auto get = scenario::Run(CD_TOOL_BINARY,
                             {"--data-dir", data.path(), "prefs", "get", "player_car"}, 30);
    // Compares the first line of the output. Without a newline find returns npos and substr keeps
    // the whole text, so both forms work.
    EXPECT_EQ(get.out.substr(0, get.out.find('\n')), "hatchback");
}
#endif

// Walks the clock past one bonus. Day 1 is taken about a second in; 86390 s later, plus some 2.6 s
// of waits, the time since the take is still about 7 s short of a day. The second step brings the
// total to 86390 + 21610 = 108000 s, which is 30 hours.
TEST(MainMenu, DailyBonusFollowsTheClock) {
    TempDir data;
    ScriptResult r = RunScript(data.path(),
                               // The bonus comes once the privacy notice is accepted.
                               "press Privacy Canvas/Privacy Policy/Accept Button\n"
                               "wait 1.2\n"
                               "ui\n"
                               "press Bonus Canvas/Daily Bonus/Day 1/Take\n"
                               "wait 1.5\n"
                               "dump\n"
                               "clock +86390\n"
                               "wait 1.1\n"
                               "press Menu Canvas/Bonus Button\n"
                               "ui\n"
                               "clock +21610\n"
                               "wait 1.1\n"
                               "ui\n"
                               "press Bonus Canvas/Daily Bonus/Day 2/Take\n"
                               "wait 0.1\n"
                               "dump\n",
                               {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    auto dumps = r.Lines("t");
    ASSERT_EQ(uis.size(), 3u);
    ASSERT_EQ(dumps.size(), 2u);
    // An empty store: day 1 offered at once.
    EXPECT_TRUE(UiShown(uis[0], "Bonus Canvas/Daily Bonus/Day 1/Take"));
    EXPECT_TRUE(UiShown(uis[0], "Bonus Canvas/Daily Bonus/Take Bonus"));
    EXPECT_EQ(dumps[0]["money"], 500 + 500);  // the starting money and the bonus
    // Just under a day later nothing new; 30 hours after the take, day 2.
    EXPECT_FALSE(UiShown(uis[1], "Bonus Canvas/Daily Bonus/Day 2/Take"));
    // The Taken mark being visible proves that the bonus panel is open, so the missing Day 2
    // button above means it is not offered yet, not that the panel is closed.
    EXPECT_TRUE(UiShown(uis[1], "Bonus Canvas/Daily Bonus/Day 1/Taken"));
    EXPECT_TRUE(UiShown(uis[2], "Bonus Canvas/Daily Bonus/Day 2/Take"));
    // The 1500 is both bonuses together: 500 for day 1 and 1000 for day 2, on top of the starting
    // 500, making 2000.
    EXPECT_EQ(dumps[1]["money"], 500 + 1500);
}

// Runs the same script with ads working and with ads failing. The waits add up to readings at 29,
// 31.5, 90 and 92.5 s, which bracket the moments the first and second interstitials open. No Skip
// is pressed for them, so the reading at 90 s also shows that the first one has closed by itself.
TEST(MainMenu, InterstitialsKeepTheirDistanceAndFailedVideosPayNothing) {
    for (bool fail : {false, true}) {
        // A fresh directory for each pass, so the accepted notice and the money of the first pass
        // do not carry over into the second.
        TempDir data;
        std::vector<std::string> args{"--scene", "mainmenu"};
        if (fail) args.insert(args.end(), {"--ads", "fail"});
        // The 3 s wait before the shop is opened lets the second interstitial go away first. The
        // offer's video is read 1 s after the press, while it is still playing, and the money 6 s
        // later, once it has had time to finish.
        ScriptResult r = RunScript(data.path(),
                                   "press Privacy Canvas/Privacy Policy/Accept Button\n"
                                   "wait 29\n"
                                   "ui\n"
                                   "wait 2.5\n"
                                   "ui\n"
                                   "wait 58.5\n"
                                   "ui\n"
                                   "wait 2.5\n"
                                   "ui\n"
                                   "wait 3\n"
                                   "press Menu Canvas/Shop Button\n"
                                   "press Shop Canvas/Shop Panel/Offer 0\n"
                                   "wait 1\n"
                                   "ui\n"
                                   "wait 6\n"
                                   "dump\n",
                                   args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto uis = r.Lines("ui");
        ASSERT_EQ(uis.size(), 5u);
        const std::string skip = "AdsManagerV2/Ad Screen/Skip";
        EXPECT_FALSE(UiShown(uis[0], skip)) << "29 s";
        // With failing ads the screen is expected to stay away altogether, so each reading taken
        // while an ad is due compares against !fail.
        EXPECT_EQ(UiShown(uis[1], skip), !fail) << "31.5 s";
        EXPECT_FALSE(UiShown(uis[2], skip)) << "90 s";
        EXPECT_EQ(UiShown(uis[3], skip), !fail) << "92.5 s";
        EXPECT_EQ(UiShown(uis[4], skip), !fail) << "the shop's video";
        // Offer 0 pays 250 for its video. A failed video leaves the starting 500 untouched.
        EXPECT_EQ(r.Lines("t")[0]["money"], fail ? 500 : 500 + 250);
    }
}

// The purse is emptied first, so the day 1 bonus of 500 is all there is to spend. Option 1 takes
// exactly that, Option 2 then cannot be paid and brings up the shop, and applying Option 1 again
// must cost nothing.
TEST(MainMenu, GarageChargesAMoneyLockOnceAndOpensTheShopWhenShort) {
    TempDir data;
#ifdef CD_TOOL_BINARY
    // Nothing in hand but the bonus.
    ASSERT_EQ(scenario::Run(CD_TOOL_BINARY,
                            {"--data-dir", data.path(), "prefs", "money", "--set", "0"}, 30)
                  .exitCode,
              0);
#else
    // The skip returns from the test at once. Without the tool the purse would keep its starting
    // 500, and the sums below would not hold.
    GTEST_SKIP() << "needs citydrive-tool";
#endif
    const std::string colors = "Garage Canvas/Garage Screen/Colors Panel/";
    // A whole script line with its newline, so it can be joined between other commands. The path
    // prefix above ends in a slash for the same reason: an option's name follows it directly.
    const std::string apply = "press Garage Canvas/Garage Screen/Apply Button\n";
    // Closing the shop before Option 1 is pressed again matters: uis[1] checks that the shop is
    // not open, and a panel left over from Option 2 would make that fail.
    ScriptResult r = RunScript(data.path(),
                               "press Privacy Canvas/Privacy Policy/Accept Button\n"
                               "wait 1.2\n"
                               "press Bonus Canvas/Daily Bonus/Day 1/Take\n"
                               "wait 1.5\n"
                               "press Menu Canvas/Tuning Button\n"
                               "press " +
                                   colors + "Option 1\n" + apply +
                                   "dump\n"
                                   "press " +
                                   colors + "Option 2\n" + apply +
                                   "ui\n"
                                   "dump\n"
                                   "press Shop Canvas/Shop Panel/Close Button\n"
                                   "wait 0.5\n"
                                   "press " +
                                   colors + "Option 1\n" + apply +
                                   "ui\n"
                                   "dump\n"
                                   "press Garage Canvas/Garage Screen/Engine Tab\n"
                                   "ui\n",
                               {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dumps = r.Lines("t");
    auto uis = r.Lines("ui");
    ASSERT_EQ(dumps.size(), 3u);
    ASSERT_EQ(uis.size(), 3u);
    EXPECT_EQ(dumps[0]["money"], 0);  // the bonus's 500 paid for the colour
    EXPECT_TRUE(UiShown(uis[0], "Shop Canvas/Shop Panel/Offer 0"));
    // The colour that could not be paid for took nothing; the balance stays at 0 and does not go
    // negative.
    EXPECT_EQ(dumps[1]["money"], 0);
    // Unlocked once, applied free afterwards: no shop.
    EXPECT_FALSE(UiShown(uis[1], "Shop Canvas/Shop Panel/Offer 0"));
    EXPECT_EQ(dumps[2]["money"], 0);

    // Engine levels: 0 and 1 may be chosen, 2 is dimmed until level 1 has been bought.
    const std::string engine = "Garage Canvas/Garage Screen/Engine Panel/";
    for (int i = 0; i < 3; ++i) {
        // The pointer is null when the path is not on screen, so it is asserted before it is
        // dereferenced. The message i tells which option was missing.
        const json* option = UiElement(uis[2], engine + "Option " + std::to_string(i));
        ASSERT_TRUE(option) << i;
        // The expected value is worked out from the index: true for options 0 and 1, false for 2.
        EXPECT_EQ((*option)["pressable"], i <= 1) << i;
    }
    const json* icon = UiElement(uis[2], engine + "Option 2/Icon");
    ASSERT_TRUE(icon);
    EXPECT_NEAR((*icon)["alpha"].get<double>(), 0.3, 1e-3);
}

// Covers the command line in two halves: names that must start a scene, and arguments that must be
// refused with their own message. "City" with a capital is accepted although the other scenarios
// write "city", so the case of a name does not matter.
TEST(MainMenu, ScenesStartByNameAndBadNamesOrAdsModesFailClearly) {
    TempDir data;
    for (const char* name : {"City", "mainmenu"}) {
        auto r = scenario::Run(CD_GAME_BINARY, {"--headless", "--data-dir", data.path(), "--scene",
                                                name, "--seconds", "0.1"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The expected text is completed from the name's first letter: "(index 1)" for City and
        // "(index 0)" for mainmenu.
        EXPECT_NE(r.out.find(std::string("(index ") + (name[0] == 'C' ? "1)" : "0)")),
                  std::string::npos)
            << r.out;
    }
    // One refused argument pair with the text it must produce. An unknown name and a path get
    // different messages: the first could be a scene name, while the second is neither a name nor
    // an index.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--scene", "nowhere"}, "no scene named 'nowhere'"},
        {{"--scene", "../scenes/city"}, "--scene needs a build index (0 or more) or a scene name"},
        {{"--ads", "sometimes"}, "--ads knows only 'fail'"}};
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--data-dir", data.path(), "--seconds", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = scenario::Run(CD_GAME_BINARY, args);
        // Exit code 2 marks refused arguments, and the reason is looked for on the error stream,
        // not in the normal output.
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

#ifdef CD_TOOL_BINARY
// Follows both kinds of lock through the garage: the tint for money, which must behave the same
// with or without ads, and a rim colour for a video, where the ads mode decides the outcome.
TEST(MainMenu, GarageUnlocksByMoneyOnceAndByAWatchedVideoOnly) {
    const std::string screen = "Garage Canvas/Garage Screen/";
    const std::string apply = "press " + screen + "Apply Button\n";
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "ads fail" : "ads play");
        TempDir data;
        auto set = scenario::Run(
            CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "money", "--set", "1000"}, 30);
        ASSERT_EQ(set.exitCode, 0) << set.err;
        std::vector<std::string> args{"--scene", "mainmenu"};
        if (fail) args.insert(args.end(), {"--ads", "fail"});
        // The five readings are the garage just opened, the tint chosen but not applied, the rim
        // chosen, 1 s after its Apply, and 8 s after that. The waits come to about 9 s, well
        // before the first interstitial is due, so an ad screen in uis[3] can only be the rim's
        // video.
        ScriptResult r =
            RunScript(data.path(),
                      "wait 0.3\n"
                      "press Privacy Canvas/Privacy Policy/Accept Button\n"
                      "press Menu Canvas/Tuning Button\n"
                      "ui\n"
                      // The window tint is locked by MONEY 300.
                      "press " +
                          screen +
                          "Glass Tint Tab\n"
                          "call " +
                          screen +
                          "Glass Tint Panel/Tint Slider SetValue 0.8\n"
                          "ui\n" +
                          apply +
                          "dump\n"
                          "call " +
                          screen + "Glass Tint Panel/Tint Slider SetValue 0.3\n" + apply +
                          "dump\n"
                          // The last rim colour by a video.
                          "press " +
                          screen +
                          "Wheels Color Tab\n"
                          "press " +
                          screen +
                          "Wheels Color Panel/Option 3\n"
                          "ui\n" +
                          apply + "wait 1\nui\nwait 8\nui\n",
                      args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto uis = r.Lines("ui");
        auto dumps = r.Lines("t");
        ASSERT_EQ(uis.size(), 5u);
        ASSERT_EQ(dumps.size(), 2u);
        // Every category of the tuning model has its tab.
        for (const char* tab : {"Colors", "Wheels", "Wheels Color", "Glass Tint", "Clearance",
                                "Doors", "Number", "Engine", "Suspension", "Brakes"})
            EXPECT_TRUE(UiPressable(uis[0], screen + tab + " Tab")) << tab;
        EXPECT_EQ(UiText(uis[1], screen + "Apply Button/Price/Label"), "300");
        EXPECT_EQ(dumps[0]["money"], 700);
        // The second Apply uses another slider position, 0.3 instead of 0.8, and still costs
        // nothing: the 300 opens the tint as a whole, not one shade of it.
        EXPECT_EQ(dumps[1]["money"], 700);  // unlocked once: free afterwards
        auto tint = scenario::Run(
            CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "get", "hatchback_tint"}, 30);
        // The stored 1 is neither of the slider positions used, so this key records the unlock and
        // not the chosen shade.
        EXPECT_EQ(tint.out, "1\n");

        const std::string rim = screen + "Wheels Color Panel/Option 3/";
        EXPECT_TRUE(UiShown(uis[2], rim + "Ad"));
        EXPECT_TRUE(UiShown(uis[2], screen + "Apply Button/Ad"));
        EXPECT_EQ(UiShown(uis[3], "AdsManagerV2/Ad Screen/Skip"), !fail);
        // Watched to the end: unlocked for good (stored), the marks say so; failed: still locked.
        EXPECT_EQ(UiShown(uis[4], rim + "Free"), !fail);
        EXPECT_EQ(UiShown(uis[4], rim + "Ad"), fail);
        // After a watched video the choice is already applied and the button goes dead; after a
        // failed one it stays pressable, so the player can try again.
        EXPECT_EQ(UiPressable(uis[4], screen + "Apply Button"), fail);
        auto red = scenario::Run(
            CD_TOOL_BINARY, {"--data-dir", data.path(), "prefs", "get", "hatchback_rim_red"}, 30);
        // The tool's get ends with 1 when the key is not stored, so a failed video must leave no
        // trace of an unlock.
        EXPECT_EQ(red.exitCode, fail ? 1 : 0) << red.out;
    }
}
#endif

// Lets two interstitials come, by 31.5 s and by 92.5 s, then plays the shop's video twice: skipped
// the first time, left to finish the second. A dump follows each, and a last one comes 5 s later
// to catch a reward paid twice.
TEST(MainMenu, AdsRotateThroughTheOrderAndOnlyAWatchedVideoPaysOnce) {
    TempDir data;
    ScriptResult r = RunScript(data.path(),
                               "press Privacy Canvas/Privacy Policy/Accept Button\n"
                               "wait 31.5\nui\n"
                               "wait 61\nui\n"
                               "wait 5\n"
                               "press Menu Canvas/Shop Button\n"
                               "press Shop Canvas/Shop Panel/Offer 0\n"
                               "wait 0.5\nui\n"
                               "press AdsManagerV2/Ad Screen/Skip\n"
                               "wait 1\ndump\n"
                               "press Shop Canvas/Shop Panel/Offer 0\n"
                               "wait 0.5\nui\n"
                               "wait 8\ndump\n"
                               "wait 5\ndump\n",
                               {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    auto dumps = r.Lines("t");
    ASSERT_EQ(uis.size(), 4u);
    ASSERT_EQ(dumps.size(), 3u);
    const std::string title = "AdsManagerV2/Ad Screen/Title";
    // Order A, B, C: a shown interstitial moves two places on (A, then C); the log says which
    // network served each, the screen only the player's words.
    const size_t a = r.err.find("advertisement from AdNetworkA");
    const size_t c = r.err.find("advertisement from AdNetworkC");
    // Both searches must succeed before the positions are compared: npos is the largest size_t, so
    // a missing second network would otherwise pass the order check.
    ASSERT_NE(a, std::string::npos) << r.err;
    ASSERT_NE(c, std::string::npos) << r.err;
    EXPECT_LT(a, c);
    EXPECT_EQ(UiText(uis[0], title), "Advertisement");
    EXPECT_EQ(UiText(uis[1], title), "Advertisement");
    // The shop's video carries a longer title than an interstitial because skipping it costs the
    // player something: the reward.
    EXPECT_EQ(UiText(uis[2], title), "Advertisement - watch to the end for the reward");
    for (const auto& ui : uis)
        EXPECT_EQ(UiText(ui, title).find("AdNetwork"), std::string::npos) << UiText(ui, title);
    EXPECT_EQ(dumps[0]["money"], 500);        // skipped: nothing
    EXPECT_EQ(dumps[1]["money"], 500 + 250);  // watched to the end: the reward
    EXPECT_EQ(dumps[2]["money"], 500 + 250);  // and only once
}

// The clock moves 2 x 86400 = 172800 s after the take, and the waits carry it just past two full
// days. Together with the 30 hour case above, this brackets the time in which day 2 can be had;
// after two days the offer is day 1 again.
TEST(MainMenu, DailyBonusStartsAgainAfterTwoDaysUntaken) {
    TempDir data;
    ScriptResult r = RunScript(data.path(),
                               "press Privacy Canvas/Privacy Policy/Accept Button\n"
                               "wait 1.2\n"
                               "press Bonus Canvas/Daily Bonus/Day 1/Take\n"
                               "wait 0.5\n"
                               "clock +172800\n"
                               "wait 1.1\n"
                               "press Menu Canvas/Bonus Button\n"
                               "ui\n",
                               {"--scene", "mainmenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 1u);
    EXPECT_TRUE(UiShown(uis[0], "Bonus Canvas/Daily Bonus/Day 1/Take"));
    // Checked as well as day 1, so that a panel offering both days at once would fail.
    EXPECT_FALSE(UiShown(uis[0], "Bonus Canvas/Daily Bonus/Day 2/Take"));
}
