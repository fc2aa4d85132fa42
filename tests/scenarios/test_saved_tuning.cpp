// The player's car is spawned wearing the tuning saved for its model, whoever saved it.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameScript.h"
#include "ProcessRunner.h"

#if defined(CD_TOOL_BINARY) && defined(CD_GAME_BINARY)

// The tool stores the tuning under the hashed model name before the game starts, and a short run
// on the same directory then reports what the car wears.
TEST(SavedTuning, TheSpawnedCarWearsTheSavedTuning) {
    const std::string dir = (std::filesystem::temp_directory_path() / "cd-saved-tuning").string();
    // The directory name is fixed and a failed ASSERT skips the removal at the end, so an earlier
    // run's save may still be here.
    std::filesystem::remove_all(dir);
    auto hash = scenario::Run(CD_TOOL_BINARY, {"prefs", "hash", "hatchback"});
    ASSERT_EQ(hash.exitCode, 0) << hash.err;
    std::string key = hash.out.substr(0, hash.out.find_first_of("\r\n"));
    auto set = scenario::Run(CD_TOOL_BINARY, {"--data-dir", dir, "prefs", "set-string", key,
                                              R"({"ChasisColor":2,"Wheel":1})"});
    ASSERT_EQ(set.exitCode, 0) << set.err;

    auto run = scenario::RunScript(dir, "wait 0.5\ndump\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto dumps = run.Lines("t");
    ASSERT_FALSE(dumps.empty());
    const std::string tuning = dumps.back()["car"]["tuning"].get<std::string>();
    // The closing comma needs another field after Wheel, which the stored string lacks, and keeps
    // 1 from matching 10.
    EXPECT_NE(tuning.find("\"ChasisColor\":2,\"Wheel\":1,"), std::string::npos) << tuning;
    std::filesystem::remove_all(dir);
}

#endif
