// A save the game may not write (another user's file, a read-only folder, a full disk, a lock
// another program holds) is never moved aside or changed: the store says why in plain words,
// reads what it can, and never waits in a frame for the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "engine/prefs/FullDiskVfs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/TempDir.h"
#include "engine/runtime/Log.h"

using engine::PrefsStore;
using prefs_test::ReadBytes;
using prefs_test::TempDir;

namespace {

constexpr uid_t kNobody = 65534;

void MakeSave(const std::filesystem::path& dir) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("coins", 250);
    store.SetString("player_car", "hatchback");
}

std::vector<std::string> Names(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs `body` in a child process (as an unprivileged user when the tests run as root, so
// file permissions apply) and returns what it wrote to its pipe: "" means it passed.
std::string InChild(bool dropPrivileges, const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::string result;
        if (dropPrivileges && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            result = "cannot drop privileges";
        else
            result = body();
        if (!result.empty() && write(out[1], result.data(), result.size()) < 0) _exit(3);
        _exit(0);
    }
    close(out[1]);
    std::string result;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) result.append(buf, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "child died";
    return result;
}

// What the store made of the directory, checked inside the child.
struct Expect {
    std::string problemStart;  // the plain message begins with this
    bool valuesLoaded;         // the save was read (read-only)
};

std::string OpenAndWrite(const std::filesystem::path& dir, const Expect& expect) {
    engine::LogCapture log;
    PrefsStore store;
    store.Open(dir);
    std::string problem = store.Problem();
    if (problem.rfind(expect.problemStart, 0) != 0)
        return "problem is '" + problem + "', expected '" + expect.problemStart + "...'";
    if (!log.Contains(expect.problemStart, engine::LogLevel::Error))
        return "the problem was not logged";
    if (expect.valuesLoaded && (store.GetInt("coins") != 250 || !store.IsReadOnly()))
        return "the save was not loaded read-only";
    store.SetInt("coins", 1);
    store.Flush();
    store.Close();
    return "";
}

}  // namespace

TEST(PrefsAccess, AFileTheGameMayNotWriteIsLeftAsItIsAndSaidInPlainWords) {
    const bool root = geteuid() == 0;
    struct Case {
        const char* name;
        // Prepares the directory holding a valid save; returns the path the message names.
        std::function<std::filesystem::path(const std::filesystem::path& dir)> prepare;
        const char* problem;
        bool loaded;
    } cases[] = {
        {"another user's file, mode 600",
         [&](const std::filesystem::path& dir) {
             // As root the child runs as nobody, so root's file is another user's; otherwise
             // a file without any permission stands in for it.
             chmod((dir / "prefs.db").c_str(), root ? 0600 : 0000);
             chmod(dir.c_str(), 0777);
             return dir / "prefs.db";
         },
         "permission denied: ", false},
        {"another user's file, readable",
         [&](const std::filesystem::path& dir) {
             chmod((dir / "prefs.db").c_str(), root ? 0644 : 0444);
             chmod(dir.c_str(), 0777);
             return dir / "prefs.db";
         },
         "permission denied: ", true},
        {"read-only data directory",
         [&](const std::filesystem::path& dir) {
             if (root) {
                 if (chown(dir.c_str(), kNobody, kNobody) != 0 ||
                     chown((dir / "prefs.db").c_str(), kNobody, kNobody) != 0)
                     ADD_FAILURE() << "chown failed";
             }
             chmod(dir.c_str(), 0555);
             return dir;
         },
         "permission denied: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        MakeSave(dir.path());
        const std::string before = ReadBytes(dir.db());
        const auto names = Names(dir.path());
        std::filesystem::path named = c.prepare(dir.path());
        std::string result = InChild(true, [&] {
            return OpenAndWrite(dir.path(), {c.problem + named.string(), c.loaded});
        });
        chmod(dir.path().c_str(), 0700);
        chmod(dir.db().c_str(), 0600);
        EXPECT_EQ(result, "");
        EXPECT_EQ(Names(dir.path()), names) << "nothing renamed or added";
        EXPECT_TRUE(ReadBytes(dir.db()) == before) << "the file is untouched";
    }
}

// In `dir`, which holds `save`: the store must say "disk full", keep the values, and leave the
// file as it was. Run in a child process (see below).
std::string FullDiskChecks(const std::filesystem::path& dir, const std::string& save) {
    const auto names = Names(dir);
    engine::LogCapture log;
    PrefsStore store;
    store.Open(dir);
    if (store.GetInt("coins") != 250) return "the save was not read";
    store.SetString("a_new_key", std::string(64 * 1024, 'n'));
    store.Flush();
    std::string problem = store.Problem();
    bool logged = log.Contains("disk full: " + (dir / "prefs.db").string()) ||
                  log.Contains("disk full: " + dir.string());
    store.Close();
    if (problem.rfind("disk full: ", 0) != 0) return "problem is '" + problem + "'";
    if (!logged) return "the problem was not logged";
    auto sideFiles = [](const std::string& n) {
        return n.find("-wal") != n.npos || n.find("-shm") != n.npos;
    };
    auto after = Names(dir), expected = names;
    std::erase_if(after, sideFiles);
    std::erase_if(expected, sideFiles);
    if (after != expected) return "files were renamed or added";
    if (ReadBytes(dir / "prefs.db") != save) return "the file was changed";
    return "";
}

TEST(PrefsAccess, AFullDiskKeepsTheFileAndSaysSo) {
    TempDir dir;
    MakeSave(dir.path());
    const std::string save = ReadBytes(dir.db());
    // A small file system of its own, mounted only inside the child's mount namespace (so it
    // cannot outlive the test), where the machine allows it; and writes that fail as on a full
    // disk, which work everywhere.
    for (bool injected : {false, true}) {
        SCOPED_TRACE(injected ? "injected" : "full tmpfs");
        std::string result = InChild(false, [&]() -> std::string {
            std::filesystem::path small = dir.path() / (injected ? "injected" : "small");
            std::filesystem::create_directory(small);
            if (!injected) {
                if (unshare(CLONE_NEWNS) != 0 ||
                    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
                    return "skip";
            }
            prefs_test::WriteBytes(small / "prefs.db", save);
            if (injected) {
                prefs_test::FullDiskVfs::Install();
            } else {
                // Fill the rest of it.
                int fd = open((small / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
                std::string block(4096, 'x');
                while (write(fd, block.data(), block.size()) > 0) {
                }
                close(fd);
            }
            return FullDiskChecks(small, save);
        });
        if (result == "skip") continue;  // no mount namespace here: the injected case stands
        EXPECT_EQ(result, "");
    }
}

TEST(PrefsAccess, ALockHeldByAnotherProgramNeverStallsAFrame) {
    TempDir dir;
    MakeSave(dir.path());
    const std::string before = ReadBytes(dir.db());
    // Another program takes the write lock and keeps it until told to let go.
    int go[2], held[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(held), 0);
    pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(dir.db().c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(3);
        char byte = 1;
        if (write(held[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(4);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);

    engine::LogCapture log;
    PrefsStore::Options options;
    options.retryFirstMs = 0;  // retry on the very next flush once the lock is gone
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path(), options));
    EXPECT_EQ(store.GetInt("coins"), 250) << "reading needs no write lock";
    store.SetInt("coins", 300);
    auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 20; ++frame) EXPECT_FALSE(store.Flush());
    auto spent = std::chrono::steady_clock::now() - started;
    EXPECT_LT(spent, std::chrono::milliseconds(100)) << "twenty frames never wait for the lock";
    EXPECT_EQ(store.Problem(), "locked by another program: " + dir.db().string());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(ReadBytes(dir.db()) == before);
    EXPECT_EQ(Names(dir.path()).size(), 3u) << "prefs.db, -wal, -shm: nothing moved aside";

    ASSERT_EQ(write(go[1], &byte, 1), 1);
    int status = 0;
    waitpid(other, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.Problem(), "");
    store.Close();
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("coins"), 300);
}

TEST(PrefsAccess, ARefusedCommitWaitsBeforeTryingAgain) {
    TempDir dir;
    PrefsStore::Options options;
    options.retryFirstMs = 60 * 1000;  // far beyond the test
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir.path(), options));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.db().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::LogCapture log;
    store.SetInt("k", 1);
    EXPECT_FALSE(store.Flush());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(store.Flush()) << "still pausing";
    EXPECT_TRUE(store.HasPendingChanges());
    // Closing does not pause: the last changes are written.
    store.Close();
    ASSERT_TRUE(store.Open(dir.path()));
    EXPECT_EQ(store.GetInt("k"), 1);
}
