// What survives a killed process, and what happens to a file that is not a usable save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/TempDir.h"
#include "engine/runtime/Log.h"

using engine::LogCapture;
using engine::PrefsStore;
using prefs_test::ReadBytes;
using prefs_test::TempDir;
using prefs_test::WriteBytes;

// Runs the store against real database files in temporary directories: which values survive
// SIGKILL, and how Open treats a file it cannot use. Most tests follow one path: put a prepared or
// damaged file in place, open a store under a log capture, then compare the log, the loaded keys
// and the files set aside. Helpers supply the bytes of a real save, raw SQL on a file no store
// holds open, and the list of moved files. A writer is closed, destroyed or killed before its file
// is read or changed from outside.
TEST(PrefsDurability, AKilledProcessKeepsEveryCommittedFrame) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The fork comes before the parent opens a store, because an SQLite connection must not be
    // carried into a child process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The "game": two frames committed, then a write that never gets its commit.
        PrefsStore store;
        // _exit ends the child without running the test program's exit handlers. A gtest assertion
        // here would return from the test body and let the child run on as a second test runner.
        if (!store.Open(dir.path())) _exit(3);
        for (int i = 0; i < 500; ++i) store.SetInt("frame1_" + std::to_string(i), i);
        store.Flush();
        store.SetString("player_car", "pickup");
        store.SetFloat("fuel", 0.25f);
        store.Flush();
        store.SetInt("uncommitted", 1);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        // The child waits here to be killed. Leaving the scope would run the store's destructor,
        // which commits pending changes, and "uncommitted" would reach the file.
        for (;;) pause();
    }
    // With the parent's own write end closed, read returns 0 if the child dies early; left open,
    // it would block forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Shows the child died by the signal and did not leave through exit code 3 or 4.
    ASSERT_TRUE(WIFSIGNALED(status));

    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
    // The default -1 is outside the stored range 0..499, so a missing key cannot pass, not even
    // frame1_0, whose value is 0.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(store.GetInt("frame1_" + std::to_string(i), -1), i);
    EXPECT_EQ(store.GetString("player_car"), "pickup");
    EXPECT_EQ(store.GetFloat("fuel"), 0.25f);
    EXPECT_FALSE(store.HasKey("uncommitted"));
}

namespace {

// Returns the bytes of a save holding 300 strings of 40 characters, 12,000 bytes of values alone.
// The inner block destroys the store before the read, since the writes are committed by its
// destructor.
std::string ValidSaveBytes() {
    TempDir dir;
    {
        PrefsStore store;
        store.Open(dir.path());
        for (int i = 0; i < 300; ++i)
            store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    }
    return ReadBytes(dir.db());
}

// Changes a file through a separate connection, for states the store's own methods do not produce;
// sqlite3_open creates a missing file. A failed ASSERT leaves only this helper, and the calling
// test goes on.
void Exec(const std::filesystem::path& db, const char* sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
}

// rfind with position 0 can match only at the start of the name, so it serves as a prefix test.
// The result is sorted because directory iteration has no fixed order.
std::vector<std::filesystem::path> MovedAside(const TempDir& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0)
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(PrefsDurability, AnUnusableFileIsMovedAsideAndTheStoreStartsFresh) {
    const std::string valid = ValidSaveBytes();
    // Half of more than 8192 bytes is still over 4096, which keeps the truncated case well apart
    // from the 100-byte header case.
    ASSERT_GT(valid.size(), 8192u);
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;  // what the log gives as the reason ("" for any)
    } cases[] = {
        {"truncated", [&](auto& db) { WriteBytes(db, valid.substr(0, valid.size() / 2)); }, ""},
        {"header only", [&](auto& db) { WriteBytes(db, valid.substr(0, 100)); }, ""},
        {"garbage", [](auto& db) { WriteBytes(db, std::string(5000, '\x5a')); }, ""},
        {"another program's database",
         [](auto& db) { Exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)"); },
         "not a CityDrive preferences file"},
        {"our id, wrong table layout",
         [](auto& db) {
             // The id and version are set as well, which leaves the columns of the table as the
             // reason for refusal.
             Exec(db,
                  "PRAGMA application_id=1128550470; PRAGMA user_version=1;"
                  "CREATE TABLE prefs (k TEXT, v TEXT)");
         },
         "unexpected table layout"},
        {"newer format version",
         [&](auto& db) {
             // The content is a good save and only the version number is raised, so nothing else
             // can cause the refusal.
             WriteBytes(db, valid);
             Exec(db, "PRAGMA user_version=2");
         },
         "unknown format version 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.db());
        // Taken after the case has made its file and before Open touches it, as the reference for
        // the byte comparison below.
        const std::string original = ReadBytes(dir.db());

        LogCapture log;
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.path()));
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_TRUE(log.Contains("is unreadable", engine::LogLevel::Error));
        EXPECT_TRUE(log.Contains("and starting with fresh preferences", engine::LogLevel::Error));
        EXPECT_TRUE(log.Contains(c.reason, engine::LogLevel::Error));
        // Open returns true even though the old file was set aside; Problem() is how a caller
        // learns of it.
        EXPECT_NE(store.Problem().find("was moved to"), std::string::npos) << store.Problem();

        auto aside = MovedAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "moved, never rewritten";
        EXPECT_TRUE(log.Contains(aside[0].string()));

        // The fresh file is a working save.
        store.SetInt("new", 1);
        ASSERT_TRUE(store.Flush());
        // Closing and opening again makes the value come from the file and not from memory.
        store.Close();
        ASSERT_TRUE(store.Open(dir.path()));
        EXPECT_EQ(store.GetInt("new"), 1);
    }
}

TEST(PrefsDurability, EarlierCopiesAsideAreNeverOverwritten) {
    TempDir dir;
    for (int round = 0; round < 3; ++round) {
        WriteBytes(dir.db(), "garbage round " + std::to_string(round) + std::string(200, '#'));
        LogCapture log;
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.path()));
    }
    auto aside = MovedAside(dir);
    ASSERT_EQ(aside.size(), 3u);
    std::set<std::string> contents;
    // The first 15 characters are "garbage round " (14) and the round digit, so three different
    // prefixes mean that all three files are still there.
    for (auto& p : aside) contents.insert(ReadBytes(p).substr(0, 15));
    EXPECT_EQ(contents.size(), 3u);
}

TEST(PrefsDurability, AnUnreadableRowIsSkippedAndTheRestLoads) {
    TempDir dir;
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(dir.path()));
        store.SetInt("good", 4);
        store.SetInt("bad", 5);
    }
    // SQLite lets this text into the column, so the file stays a valid database and just one row
    // has a value of the wrong type.
    Exec(dir.db(), "UPDATE prefs SET value = 'not a number' WHERE key = 'bad'");
    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("good"), 4);
    // The key is absent, not present with a default value.
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_TRUE(log.Contains("'bad'", engine::LogLevel::Warning));
    // One bad row is no reason to give up the whole file, so nothing is set aside.
    EXPECT_TRUE(MovedAside(dir).empty());
}

// Zero bytes is what SQLite itself treats as a new database, so this must not take the path of the
// garbage files: no error and no copy aside.
TEST(PrefsDurability, AnEmptyFileIsANewSave) {
    TempDir dir;
    WriteBytes(dir.db(), "");
    LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(MovedAside(dir).empty());
}
