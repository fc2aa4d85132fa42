// The preference store: values by kind, commits of changed keys only, sharing the file with
// a second store (the tool), the frame commit and the data directory rules.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <limits>

#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsFrameCommit.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/TempDir.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"

using engine::PrefsStore;
using prefs_test::TempDir;

// Checks typed values and their defaults, exact round trips through the file, and commits that
// write only what changed. The tests on disk let one store write and commit, then open the
// directory again, often with an independent store, so that the reads show what reached the file.
// One test drives the process-wide store through a world tick instead of calling Flush. The last
// ones check the order in which the data directory is chosen, with environment variables replaced
// for the length of a case, and its creation.
TEST(PrefsStore, WritesAreVisibleAtOnceAndKindsStayApart) {
    PrefsStore store;  // memory-only
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a"), 0);
    EXPECT_EQ(store.GetInt("a", 7), 7);
    EXPECT_EQ(store.GetString("a"), "");
    store.SetInt("a", 5);
    store.SetFloat("f", 0.5f);
    store.SetString("s", "text");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a"), 5);
    // A key of another kind reads as the default.
    EXPECT_EQ(store.GetInt("f", -3), -3);
    // There is no conversion between kinds: a string read as a float gives the caller's 2.0, not a
    // parsed number.
    EXPECT_EQ(store.GetFloat("s", 2.0f), 2.0f);
    EXPECT_EQ(store.GetString("a", "d"), "d");
    // Writing another kind replaces the entry, so a key has one kind at a time.
    store.SetString("a", "now a string");
    EXPECT_EQ(store.GetString("a"), "now a string");
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
}

// Uses values that a conversion through text, a narrower type or a C string would damage.
TEST(PrefsStore, ValuesSurviveReopeningExactly) {
    TempDir dir;
    static const char kBytes[] = "nul\0inside \xc3\xa9 \xff";
    // sizeof counts the closing nul, hence the - 1. Building the string from the pointer alone
    // would stop at the nul inside it.
    const std::string binary(kBytes, sizeof kBytes - 1);
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.path()));
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("negzero", -0.0f);
        store.SetFloat("inf", -std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a real into NULL, so a plain real column would not bring
        // this value back.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("third", 1.0f / 3.0f);
        store.SetString("bytes", binary);
        store.SetString("empty", "");
        store.SetInt("gone", 1);
        // Puts "gone" on disk first. Without this commit the deletion would only cancel a pending
        // write and no row would have to be removed.
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("gone");
    }  // the destructor commits the deletion
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // -0.0f == 0.0f is true, so only the sign bit shows that the sign was kept.
    EXPECT_TRUE(std::signbit(store.GetFloat("negzero")));
    EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so an equality check would fail even on a correct value.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store.GetString("bytes"), binary);
    // GetString returns "" for a missing key too; HasKey tells a stored empty string from none.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("gone"));
}

TEST(PrefsStore, OnlyChangedKeysAreWrittenSoAnotherWriterKeepsItsKeys) {
    TempDir dir;
    PrefsStore game, tool;
    ASSERT_TRUE(game.Open(dir.path()));
    game.SetInt("shared", 1);
    game.SetInt("game_only", 1);
    ASSERT_TRUE(game.Flush());

    ASSERT_TRUE(tool.Open(dir.path()));
    tool.SetInt("shared", 2);  // the game still holds 1 in memory
    tool.SetString("tool_only", "x");
    ASSERT_TRUE(tool.Flush());

    game.SetInt("game_only", 3);  // the game's next frame touches only its own key
    // If this wrote every key in memory, "shared" would go from 2 back to 1. Only "game_only" has
    // changed since the game's last commit, so the tool's two values stay.
    ASSERT_TRUE(game.Flush());

    PrefsStore check;
    ASSERT_TRUE(check.Open(dir.path()));
    EXPECT_EQ(check.GetInt("shared"), 2);
    EXPECT_EQ(check.GetString("tool_only"), "x");
    EXPECT_EQ(check.GetInt("game_only"), 3);
}

TEST(PrefsStore, DeleteAllRemovesEveryRowThenKeepsLaterWrites) {
    TempDir dir;
    {
        PrefsStore other;
        ASSERT_TRUE(other.Open(dir.path()));
        // Committed by the destructor at the end of this block, so the row is already in the file
        // when the second store deletes everything.
        other.SetInt("written_elsewhere", 1);
    }
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    store.SetInt("mine", 1);
    store.DeleteAll();
    // The clearing and this write go out in the same commit, so the rows must be cleared first and
    // "after" written second; the other order would lose it. "mine" was still pending at DeleteAll
    // and must not come back.
    store.SetInt("after", 2);
    ASSERT_TRUE(store.Flush());
    store.Close();
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"after"});
}

TEST(PrefsStore, CommitBlockedByAnotherWriterIsRetriedLater) {
    TempDir dir;
    PrefsStore store;
    PrefsStore::Options options;
    options.retryFirstMs = 0;  // no pause before the retry
    ASSERT_TRUE(store.Open(dir.path(), options));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.db().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. A plain BEGIN takes no lock until its first
    // statement, and the store's commit would get through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    engine::LogCapture log;
    store.SetInt("k", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "one message per failing streak";
    // A failed commit has to keep its changes pending, or the later Flush would have nothing to
    // write and report success with "k" lost.
    EXPECT_TRUE(store.HasPendingChanges());

    // Ends the transaction and frees the write lock, so the next Flush can succeed with no new
    // SetInt.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    PrefsStore check;
    ASSERT_TRUE(check.Open(dir.path()));
    EXPECT_EQ(check.GetInt("k"), 1);
}

TEST(PrefsStore, NothingPendingCommitsNothing) {
    TempDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_FALSE(store.HasPendingChanges());
    store.SetInt("k", 1);
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    store.DeleteKey("absent");  // deleting what is not there is not a change
    EXPECT_FALSE(store.HasPendingChanges());
}

TEST(PlayerPrefs, TheFrameCommitFlushesTheProcessStore) {
    TempDir dir;
    engine::World::Reset();
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir.path()));
    engine::PrefsFrameCommit commit;
    // The world is given a pointer to a local object, so it must be removed again before this
    // scope ends.
    engine::World::Get().AddSystem(&commit, 100);
    engine::PlayerPrefs::SetString("player_car", "van");
    // The test never calls Flush itself; the value can reach the file only through the system run
    // by this tick.
    engine::World::Get().Tick(0.02f);
    {
        PrefsStore check;  // an independent store sees the committed frame
        ASSERT_TRUE(check.Open(dir.path()));
        EXPECT_EQ(check.GetString("player_car"), "van");
    }
    engine::World::Get().RemoveSystem(&commit);
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("player_car"));  // closed: empty, memory-only
}

namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
public:
    // The old value is copied into a string, because the pointer from getenv may not stay valid
    // once the variable is set. A null value unsets the variable, while "" sets it to empty.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty old_ means that the variable did not exist, so it is removed again and not left
    // behind as an empty one.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataDirectory, FollowsTheOptionThenTheEnvironment) {
    // Each row drops the winner of an earlier one: the option, then CITYDRIVE_HOME, both used as
    // they stand, then XDG_DATA_HOME with /citydrive added, then HOME with
    // /.local/share/citydrive.
    struct Case {
        const char* option;
        const char* cityHome;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/opt/dd", "/ch", "/xdg", "/home/u", "/opt/dd"},
        {"", "/ch", "/xdg", "/home/u", "/ch"},
        {"", "", "/xdg", "/home/u", "/xdg/citydrive"},  // empty counts as unset
        {"", nullptr, nullptr, "/home/u", "/home/u/.local/share/citydrive"},
    };
    for (const Case& c : cases) {
        // All three variables are set or cleared in each round, so the environment of whoever runs
        // the test has no influence. The destructors put it back before the next case.
        EnvVar a("CITYDRIVE_HOME", c.cityHome), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(engine::DataDirectory::Resolve(c.option), c.expected) << c.expected;
    }
}

TEST(DataDirectory, PrepareCreatesTheDirectory) {
    TempDir dir;
    std::filesystem::path out;
    std::string error;
    // Both "a" and "b" are missing at this point, so the parent has to be created as well.
    ASSERT_TRUE(engine::DataDirectory::Prepare((dir.path() / "a" / "b").string(), out, error));
    EXPECT_TRUE(std::filesystem::is_directory(out));
    prefs_test::WriteBytes(dir.path() / "file", "x");
    // A regular file already has this name, so no directory can be made there; the call must fail
    // and say why.
    EXPECT_FALSE(engine::DataDirectory::Prepare((dir.path() / "file").string(), out, error));
    EXPECT_FALSE(error.empty());
}
