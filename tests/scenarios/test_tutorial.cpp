// The first-start tutorial and the map's hint in the shipped city, through the real executable:
// three screens need three presses of the copied next button, the back key (Escape) does nothing
// until then, and neither the tutorial nor a dismissed hint comes back in the next game.
#include <gtest/gtest.h>

#include <string>

#include "GameScript.h"
#include "ProcessRunner.h"

using nlohmann::json;
using scenario::RunScript;
using scenario::ScriptResult;
using scenario::TempDir;

namespace {

const std::vector<std::string> kCity = {"--scene", "city"};
constexpr const char* kNext = "Tutorial Canvas/Overlay/Next Button";

// Compares the full path, so a listed child such as a button does not make its parent count as
// shown.
bool Shown(const json& ui, const std::string& path) {
    for (const json& e : ui["ui"]["elements"])
        if (e["path"] == path) return true;
    return false;
}

// Tries the screens in order and returns the first one listed, or an empty string when none is,
// which the test below reads as the tutorial being closed.
std::string ShownScreen(const json& ui) {
    for (const char* s : {"Screen 1", "Screen 2", "Screen 3"})
        if (Shown(ui, std::string("Tutorial Canvas/") + s)) return s;
    return "";
}

const char* kBackKey = "key Escape down\nkey Escape up\nwait 0.3\n";

}  // namespace

TEST(Tutorial, ThreeScreensNeedThreePressesAndTheBackKeyIsOffUntilDone) {
    TempDir data;
    std::string script = "wait 0.5\nui\n";
    // Each round prints two ui lines, one after the back key and one after the press. With the
    // opening line and the final one that makes 1 + 3 * 2 + 1 = 8.
    for (int press = 0; press < 3; ++press)
        script += std::string(kBackKey) + "ui\npress " + kNext + "\nwait 0.2\nui\n";
    script += kBackKey;
    script += "ui\n";
    ScriptResult r = RunScript(data.path(), script, kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 8u);
    EXPECT_EQ(ShownScreen(uis[0]), "Screen 1");
    const char* expected[] = {"Screen 1", "Screen 2", "Screen 3"};
    for (int press = 0; press < 3; ++press) {
        // Indices 1, 3 and 5 are the lines printed after the back key but before the press, so
        // finding the expected screen there shows both that the previous press advanced and that
        // the key closed nothing.
        const json& before = uis[static_cast<size_t>(1 + 2 * press)];
        SCOPED_TRACE(press);
        EXPECT_EQ(ShownScreen(before), expected[press]);
        EXPECT_TRUE(Shown(before, kNext));
        EXPECT_FALSE(Shown(before, "Pause Canvas/Pause Screen/Title")) << "the back key is off";
    }
    EXPECT_EQ(ShownScreen(uis[6]), "") << "done after the third press";
    EXPECT_FALSE(Shown(uis[6], kNext));
    EXPECT_TRUE(Shown(uis[7], "Pause Canvas/Pause Screen/Title")) << "the back key works again";

    // Reuses the same data directory, since what the first run saved there is what this run must
    // pick up.
    ScriptResult again = RunScript(data.path(), "wait 0.5\nui\n", kCity);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ShownScreen(again.Lines("ui")[0]), "") << "the tutorial is shown once";
}

TEST(Tutorial, ADismissedHintStaysHiddenAfterARestart) {
    TempDir data;
    const char* openMap = "key M down\nkey M up\nwait 0.5\nui\n";
    ScriptResult r =
        RunScript(data.path(),
                  std::string("wait 0.5\n") + openMap +
                      "press Map Canvas/Map Screen/Map Hint/Close Hint\nwait 0.3\nui\n",
                  kCity);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto uis = r.Lines("ui");
    ASSERT_EQ(uis.size(), 2u);
    EXPECT_TRUE(Shown(uis[0], "Map Canvas/Map Screen/Map Hint"));
    EXPECT_FALSE(Shown(uis[1], "Map Canvas/Map Screen/Map Hint"));
    EXPECT_TRUE(Shown(uis[1], "Map Canvas/Map Screen/Close Button")) << "the map stays open";

    ScriptResult again = RunScript(data.path(), std::string("wait 0.5\n") + openMap, kCity);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Checks that the map is open first, as a missing hint would prove nothing with the map
    // closed.
    EXPECT_TRUE(Shown(again.Lines("ui")[0], "Map Canvas/Map Screen/Close Button"));
    EXPECT_FALSE(Shown(again.Lines("ui")[0], "Map Canvas/Map Screen/Map Hint"));
}
