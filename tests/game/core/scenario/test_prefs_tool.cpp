// citydrive-tool prefs, run as the built program on a temporary data directory: the stored
// forms it writes and reads, its exit statuses and messages, and editing a save that a
// running game holds open.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/TempDir.h"

namespace {

// Runs the built tool through the shell as a separate process and compares its exit status,
// standard output and standard error with what is expected. The fixture gives every test its own
// temporary data directory, so values pass from one run to the next only through the save on disk.
// Across the tests, status 0 means success, 1 that nothing is stored under the key, and 2 that the
// request was refused or the save could not be used. Some tests also open the store or take the
// directory lock in the test process itself, to play the part of a running game.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Wraps an argument in single quotes for the shell, so that spaces, bars and tabs reach the tool
// unchanged. A single quote inside closes the quoting, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class PrefsTool : public ::testing::Test {
protected:
    ToolRun Tool(const std::vector<std::string>& args, bool withDataDir = true) {
        std::string cmd = Quote(CD_BINARY_DIR "/apps/citydrive-tool/citydrive-tool");
        if (withDataDir) cmd += " --data-dir " + Quote(dir.path().string());
        for (const auto& a : args) cmd += " " + Quote(a);
        auto outFile = dir.path() / "out.txt", errFile = dir.path() / "err.txt";
        // Both outputs land in the temporary directory, even when the tool isn't given it as its
        // data directory. Each run overwrites the files of the run before.
        cmd += " >" + Quote(outFile.string()) + " 2>" + Quote(errFile.string());
        int raw = std::system(cmd.c_str());
        ToolRun r;
        // The raw value is a wait status, not an exit code. When the shell did not exit normally
        // the result is -1, which no test expects.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = prefs_test::ReadBytes(outFile);
        r.err = prefs_test::ReadBytes(errFile);
        return r;
    }
    // Runs and expects success; returns standard output.
    std::string Ok(const std::vector<std::string>& args) {
        ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    prefs_test::TempDir dir;
};

TEST_F(PrefsTool, HashAndMoneyMatchTheGame) {
    ToolRun hash = Tool({"prefs", "hash", "abc"}, false);
    EXPECT_EQ(hash.status, 0);
    EXPECT_EQ(hash.out, "1099313834\n");

    EXPECT_EQ(Tool({"prefs", "money"}).status, 1);  // nothing stored yet
    Ok({"prefs", "money", "--set", "100"});
    // The hash is printed with a newline after it; taking the first nine characters leaves just
    // the digits, which are the key that money is stored under.
    EXPECT_EQ(Ok({"prefs", "get", Ok({"prefs", "hash", "player_money"}).substr(0, 9)}),
              "ZAAAAA==\n");
    EXPECT_EQ(Ok({"prefs", "money"}), "100\n");

    // The same key as above, written directly with a text that is too short for an amount. The
    // error must quote the stored text.
    Ok({"prefs", "set-string", "929481820", "ZAA="});
    ToolRun bad = Tool({"prefs", "money"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("ZAA="), std::string::npos);
}

TEST_F(PrefsTool, LongsAreTwoHalves) {
    Ok({"prefs", "long", "k", "--set", "-2"});
    EXPECT_EQ(Ok({"prefs", "get", "k_lowBits"}), "-2\n");
    EXPECT_EQ(Ok({"prefs", "get", "k_highBits"}), "-1\n");
    EXPECT_EQ(Ok({"prefs", "long", "k"}), "-2\n");
    // The low half has to be joined as unsigned: all 32 bits set under a high half of 0 is
    // 4294967295. Extending its sign would give -1.
    Ok({"prefs", "set-int", "u_lowBits", "-1"});
    Ok({"prefs", "set-int", "u_highBits", "0"});
    EXPECT_EQ(Ok({"prefs", "long", "u"}), "4294967295\n");
    EXPECT_EQ(Tool({"prefs", "long", "absent"}).status, 1);
}

TEST_F(PrefsTool, ArraysAreStoredByteExact) {
    struct Case {
        std::vector<std::string> values;
        const char* type;
        const char* stored;
        const char* printed;
    } cases[] = {
        {{}, "float", "AA==", ""},
        {{}, "string", "Aw==|", ""},
        {{"1", "-1"}, "int", "AQEAAAD/////", "1\n-1\n"},
        {{"1.5", "-2"}, "float", "AAAAwD8AAADA", "1.5\n-2\n"},
        {{"ab", "c|d"}, "string", "AwID|abc|d", "ab\nc|d\n"},
        {{"true", "false", "1", "0", "0", "0", "0", "true", "true"},
         "bool",
         "AgkAAACFAQ==",
         "true\nfalse\ntrue\nfalse\nfalse\nfalse\nfalse\ntrue\ntrue\n"},
        {{"1,2"}, "vector2", "BAAAgD8AAABA", "1,2\n"},
        {{"1,2,3"}, "vector3", "BQAAgD8AAABAAABAQA==", "1,2,3\n"},
        {{"0,0,0,1"}, "quaternion", "BgAAAAAAAAAAAAAAAAAAgD8=", "0,0,0,1\n"},
        {{"1,0.5,0,1"}, "color", "BwAAgD8AAAA/AAAAAAAAgD8=", "1,0.5,0,1\n"},
    };
    // Every case writes to the same key, so each array must also replace one of another type. In
    // the string case the texts follow the first bar with nothing between them, so a bar inside a
    // value, as in c|d, must survive the round trip. The bool case takes 1 and 0 as input but
    // prints true and false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<std::string> set{"prefs", "set-array", c.type, "k"};
        set.insert(set.end(), c.values.begin(), c.values.end());
        Ok(set);
        EXPECT_EQ(Ok({"prefs", "get", "k"}), std::string(c.stored) + "\n");
        EXPECT_EQ(Ok({"prefs", "array", c.type, "k"}), c.printed);
    }
}

TEST_F(PrefsTool, RejectionsUseTheGamesMessagesAndStatusTwo) {
    Ok({"prefs", "set-array", "float", "f", "1", "2"});
    Ok({"prefs", "set-string", "junk", "not base64!"});
    // This is the part of the string array AwID|abc|d that stands before its first bar, without
    // the bar and the texts.
    Ok({"prefs", "set-string", "bar", "AwID"});
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"prefs", "array", "int", "f"}, "citydrive-tool: f is not a Int32 array\n"},
        {{"prefs", "array", "float", "junk"}, "citydrive-tool: Corrupt preference file for junk\n"},
        {{"prefs", "array", "string", "bar"}, "citydrive-tool: Corrupt preference file for bar\n"},
        {{"prefs", "array", "bool", "f"}, "citydrive-tool: f is not a boolean array\n"},
        {{"prefs", "set-array", "string", "s", "ok", std::string(256, 'x')},
         "citydrive-tool: Strings cannot be longer than 255 characters when setting s\n"},
        {{"prefs", "set-int", "n", "12x"}, "citydrive-tool: not a 32-bit integer: '12x'\n"},
        {{"prefs", "set-array", "vector3", "v", "1,2"},
         "citydrive-tool: expected 3 comma-separated numbers: '1,2'\n"},
        {{"prefs", "array", "matrix", "f"}, "citydrive-tool: unknown array type 'matrix'\n"},
    };
    for (const Case& c : cases) {
        ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
    }
    // The first value, ok, was valid and only the second, at 256 characters, was one too long. The
    // whole array must be checked before any of it is stored.
    EXPECT_EQ(Tool({"prefs", "get", "s"}).status, 1) << "a refused array writes nothing";
    EXPECT_EQ(Tool({"prefs", "array", "int", "absent"}).status, 1);
}

TEST_F(PrefsTool, ListGetSetAndClear) {
    Ok({"prefs", "set-int", "b_int", "-7"});
    Ok({"prefs", "set-float", "a_float", "0.1"});
    Ok({"prefs", "set-string", "c_text", "two\tparts\nline"});
    // Entries come out ordered by key, not in the order they were set. Tabs and newlines inside a
    // value are escaped here, because they separate columns and entries; get prints them raw.
    EXPECT_EQ(Ok({"prefs", "list"}),
              "a_float\tfloat\t0.1\nb_int\tint\t-7\nc_text\tstring\ttwo\\tparts\\nline\n");
    EXPECT_EQ(Ok({"prefs", "get", "c_text"}), "two\tparts\nline\n");
    EXPECT_EQ(Tool({"prefs", "get", "missing"}).status, 1);
    Ok({"prefs", "clear"});
    EXPECT_EQ(Ok({"prefs", "list"}), "");
}

TEST_F(PrefsTool, EditingASaveTheGameHoldsOpenKeepsBothSetsOfWrites) {
    // Opens the store without taking the directory lock, so the tool's writes below are let
    // through. The flush puts game_before on disk, where another process can see it.
    engine::PrefsStore game;
    ASSERT_TRUE(game.Open(dir.path()));
    game.SetInt("game_before", 1);
    ASSERT_TRUE(game.Flush());

    Ok({"prefs", "set-string", "player_car", "van"});
    Ok({"prefs", "money", "--set", "900"});

    // This store was opened before the tool made its changes. Its flush may add only what it
    // changed itself; writing back everything it knew would wipe out player_car and the money.
    game.SetInt("game_after", 2);  // the next frame of the running game
    ASSERT_TRUE(game.Flush());

    EXPECT_EQ(Ok({"prefs", "get", "game_before"}), "1\n");
    EXPECT_EQ(Ok({"prefs", "get", "game_after"}), "2\n");
    EXPECT_EQ(Ok({"prefs", "get", "player_car"}), "van\n");
    game.Close();

    engine::PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(dir.path()));
    EXPECT_EQ(reopened.GetInt("game_before"), 1);
    EXPECT_EQ(reopened.GetInt("game_after"), 2);
    EXPECT_EQ(reopened.GetString("player_car"), "van");
    // The key is the hash of player_money, so this is the 900 the tool wrote between the two
    // flushes.
    EXPECT_EQ(reopened.GetString("929481820"), "hAMAAA==");
}

TEST_F(PrefsTool, ACorruptSaveIsMovedAsideWithAMessage) {
    prefs_test::WriteBytes(dir.db(), std::string(3000, '!'));
    ToolRun r = Tool({"prefs", "list"});
    EXPECT_EQ(r.status, 2) << "the save the player had is gone from its place: an error";
    EXPECT_NE(r.err.find("is unreadable"), std::string::npos) << r.err;
    bool aside = false;
    // Only the start of the name is compared, since the moved file carries a further suffix.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        aside |= e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0;
    EXPECT_TRUE(aside);
}

TEST_F(PrefsTool, ReadingNeverCreatesTheDataDirectoryOrTheSave) {
    const std::filesystem::path typo = dir.path() / "citydirve";
    for (std::vector<std::string> args :
         {std::vector<std::string>{"prefs", "get", "player_car"},
          std::vector<std::string>{"prefs", "list"}, std::vector<std::string>{"prefs", "money"}}) {
        // Two items go in front, so args[3] is the subcommand, such as get, in the messages below.
        // Tool is told not to add its own --data-dir, which would name the directory that does
        // exist.
        args.insert(args.begin(), {"--data-dir", typo.string()});
        ToolRun r = Tool(args, false);
        EXPECT_EQ(r.status, 2) << args[3];
        EXPECT_NE(r.err.find("no data directory " + typo.string()), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(typo)) << args[3];
    }
    // A directory without a save reads as an empty save and stays without one.
    ToolRun list = Tool({"prefs", "list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "");
    EXPECT_EQ(Tool({"prefs", "get", "player_car"}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.db()));
}

TEST_F(PrefsTool, AWriteToASaveAGameHoldsIsRefusedAndReadsStillWork) {
    Ok({"prefs", "set-string", "player_car", "van"});
    // The lock belongs to this test process while the tool runs as another, which is why the
    // message is expected to carry getpid().
    engine::DataDirLock game;  // what a running game holds
    std::string error;
    ASSERT_TRUE(game.Acquire(dir.path(), error)) << error;
    ToolRun write = Tool({"prefs", "set-string", "player_car", "pickup"});
    EXPECT_EQ(write.status, 2);
    EXPECT_NE(
        write.err.find("the data directory " + dir.path().string() +
                       " is in use by another game (process " + std::to_string(getpid()) + ")"),
        std::string::npos)
        << write.err;
    // Setting money counts as a write and is refused as well, while the read after it succeeds
    // with the lock still held and shows the old value. Once the lock is released, the same write
    // goes through.
    EXPECT_EQ(Tool({"prefs", "money", "--set", "5"}).status, 2);
    EXPECT_EQ(Ok({"prefs", "get", "player_car"}), "van\n");
    game.Release();
    Ok({"prefs", "set-string", "player_car", "pickup"});
    EXPECT_EQ(Ok({"prefs", "get", "player_car"}), "pickup\n");
}

}  // namespace
