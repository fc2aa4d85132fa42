// citydrive-tool tuning, run as the built program on a temporary data directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/service/TuningState.h"

namespace {

struct ToolRun {
    // Stays -1 when the tool did not exit normally, a value no exit code can have.
    int status = -1;
    std::string out, err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so the text is closed, an escaped
    // quote is added and the text is opened again: it's becomes 'it'\''s'. The JSON arguments need
    // this to get through the shell unchanged.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Gives an empty string for a file that cannot be opened, so a missing output file shows up as a
// failed comparison.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TuningTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("cd_tuning_tool_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The captured output goes beside the data directory, not into it, so a test can check whether
    // the tool itself created that directory. Each run overwrites the output of the one before.
    ToolRun Tool(const std::vector<std::string>& args) {
        std::string cmd = Quote(CD_BINARY_DIR "/apps/citydrive-tool/citydrive-tool");
        cmd += " --data-dir " + Quote((dir / "data").string());
        for (const auto& a : args) cmd += " " + Quote(a);
        cmd += " >" + Quote((dir / "out.txt").string()) + " 2>" + Quote((dir / "err.txt").string());
        int raw = std::system(cmd.c_str());
        ToolRun r;
        // std::system returns a wait status, from which the exit code has to be extracted; a tool
        // killed by a signal gives -1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Read(dir / "out.txt");
        r.err = Read(dir / "err.txt");
        return r;
    }

    std::filesystem::path dir;
};

const std::string kDefault = game::TuningState{}.Serialize() + "\n";

TEST_F(TuningTool, NormalizeWritesTheCanonicalTextForm) {
    ToolRun r = Tool(
        {"tuning", "normalize", "{ \"Door\" : 1, \"Wheel\":2, \"x\":[1], \"GlassTint\": 0.25 }"});
    EXPECT_EQ(r.status, 0) << r.err;
    game::TuningState expected;
    expected.Door = 1;
    expected.Wheel = 2;
    expected.GlassTint = 0.25f;
    EXPECT_EQ(r.out, expected.Serialize() + "\n");
    EXPECT_EQ(r.err, "");

    // Unreadable input is not an error for the exit status: the default state goes to standard
    // output and the complaint to standard error. 4294967296 is 2^32, one more than 32 bits can
    // hold.
    for (const char* bad : {"", "{\"Door\":4294967296}", "nope"}) {
        r = Tool({"tuning", "normalize", bad});
        EXPECT_EQ(r.status, 0) << bad;
        EXPECT_EQ(r.out, kDefault) << bad;
        EXPECT_NE(r.err.find("not a readable tuning state"), std::string::npos) << bad;
    }
}

TEST_F(TuningTool, ShowPrintsTheStoredStateOrTheDefault) {
    ToolRun r = Tool({"tuning", "show", "sport"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kDefault);
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "reading makes no data directory";

    game::TuningState s;
    s.ChasisColor = 4;
    s.Number = "ABC 123";
    ToolRun hash = Tool({"prefs", "hash", "sport"});
    ASSERT_EQ(hash.status, 0) << hash.err;
    // Drops the newline that ends the tool's output; left in, it would become part of the key and
    // the stored state would not be found.
    std::string key = hash.out.substr(0, hash.out.size() - 1);
    ASSERT_EQ(Tool({"prefs", "set-string", key, s.Serialize()}).status, 0);
    r = Tool({"tuning", "show", "sport"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, s.Serialize() + "\n");

    // The text breaks off after the colon. Show must fall back to the default and still leave the
    // damaged text in place.
    ASSERT_EQ(Tool({"prefs", "set-string", key, "{\"ChasisColor\":"}).status, 0);
    r = Tool({"tuning", "show", "sport"});
    EXPECT_EQ(r.out, kDefault);
    EXPECT_NE(r.err.find("not a readable tuning state"), std::string::npos);
    EXPECT_EQ(Tool({"prefs", "get", key}).out, "{\"ChasisColor\":\n");  // show changed nothing
}

TEST_F(TuningTool, BadUsageFails) {
    // The first element names its type because nested braces alone would not tell the compiler
    // what the list holds.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"tuning"}, {"tuning", "show"}, {"tuning", "paint", "x"}}) {
        ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
}

}  // namespace
