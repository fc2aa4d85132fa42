// The game as a new user starts it: headless, on a fresh data directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProcessRunner.h"

using scenario::TempDir;

static scenario::RunResult RunGame(const std::vector<std::string>& args) {
    return scenario::Run(CD_GAME_BINARY, args);
}

// Passes no --scene, so the scene that loads is the game's own choice, which must be index 0 of
// the build list.
TEST(AppStart, HeadlessRunLoadsTheFirstSceneAndKeepsASave) {
    TempDir data;
    auto r = RunGame({"--headless", "--data-dir", data.path(), "--seconds", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Stops the test here when nothing was printed, since front() on an empty list is undefined.
    ASSERT_FALSE(r.OutLines().empty());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.OutLines().front().rfind("scene loaded: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("(index 0)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data.path()) / "prefs.db"));
}

TEST(AppStart, BadOptionsAndBadScenesFailClearly) {
    TempDir data;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Every case must end with exit code 2 and have its message somewhere in standard error.
    const std::vector<Case> cases = {
        {{"--headless", "--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--seconds", "soon"}, "--seconds needs a number"},
        {{"--headless", "--scene", "99", "--seconds", "0"}, "not in the build list"},
        {{"--headless", "--content", "/nonexistent", "--seconds", "0"}, "build list"},
        {{"--headless", "--data-dir", "", "--seconds", "0"}, "--data-dir needs a directory"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs a window"},
        {{"--headless", "--size", "1280by720"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--script", "/tmp"}, "/tmp: is a directory, not a script file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Appended last, so the case with an empty --data-dir also carries a good one and must
        // still be refused.
        args.insert(args.end(), {"--data-dir", data.path()});
        auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Each run gets its own fresh directory, so the second cannot pick up what the first saved. The
// outputs are compared whole, so printing the directory's path or a wall-clock time would break
// the test.
TEST(AppStart, SameSeedSameRun) {
    TempDir a, b;
    auto r1 = RunGame(
        {"--headless", "--seed", "7", "--data-dir", a.path(), "--scene", "city", "--seconds", "2"});
    auto r2 = RunGame(
        {"--headless", "--seed", "7", "--data-dir", b.path(), "--scene", "city", "--seconds", "2"});
    EXPECT_EQ(r1.exitCode, 0);
    EXPECT_EQ(r1.out, r2.out);
}

TEST(AppStart, WithoutADisplayItSaysHowToRunInsteadOfRunningUnseen) {
    TempDir data;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Without a display, a plain start and a screenshot are refused with code 2, while a run
    // limited by --seconds falls back to headless and ends with 0.
    const std::vector<Case> cases = {
        {{}, 2, "--headless --seconds N"},
        {{"--screenshot", data.path() + "/x.png"}, 2, "--screenshot needs a display"},
        {{"--seconds", "0.1"}, 0, "no display found; running headless"},
    };
    for (const Case& c : cases) {
        // env -u removes both display variables for the game alone, so the result is the same on a
        // desktop and the test's own environment stays unchanged.
        std::vector<std::string> args = {
            "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", CD_GAME_BINARY, "--data-dir", data.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = scenario::Run("/usr/bin/env", args, 60);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
