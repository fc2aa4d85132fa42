// Runs the built citydrive-tool: "net pack-car", "net unpack-car", "net pack-wheels" and
// "net unpack-wheels", their output and their failures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the built command-line tool as a separate process and checks its exit status, standard
// output and standard error. Run quotes the arguments into a shell command, reads output through a
// pipe and errors through a temporary file, and returns all three in a Result. Packing prints hex
// and a newline, which the round-trip tests strip before handing the hex back to the unpack
// command. Numbers then turns the printed text into values to compare.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class NetRecordTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool;
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        errFile_ = std::filesystem::temp_directory_path() /
                   ("bitpack-tool-" + std::to_string(::getpid()) + ".err");
    }
    void TearDown() override { std::filesystem::remove(errFile_); }

    // Arguments are fixed test strings; single quotes keep the shell out of them.
    Result Run(const std::vector<std::string>& args) {
        // The quoting works only while no argument contains a single quote, which would end it
        // early. It also lets an empty string reach the tool as an argument instead of vanishing.
        std::string command = "'" + kTool + "'";
        for (const auto& a : args) command += " '" + a + "'";
        // popen gives one pipe, used here for standard output, so errors go to a file and the two
        // can be checked apart.
        command += " 2>'" + errFile_.string() + "'";
        Result r;
        FILE* pipe = ::popen(command.c_str(), "r");
        // The status is still -1 here, which matches none of the statuses the tests expect.
        if (!pipe) return r;
        char chunk[512];
        // Reads to the end of the output before closing, so the tool is not left blocked on a full
        // pipe.
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) r.out.append(chunk, n);
        // pclose waits for the command to end, so the error file is complete when it is read
        // below.
        const int raw = ::pclose(pipe);
        // WEXITSTATUS means something only after a normal exit; anything else is reported as -1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream err(errFile_);
        std::stringstream text;
        text << err.rdbuf();
        r.err = text.str();
        return r;
    }

    // Stops at the first word that is not a number, so stray text in the output leaves too few
    // values and fails the callers' size check.
    static std::vector<double> Numbers(const std::string& line) {
        std::istringstream in(line);
        std::vector<double> values;
        for (double v; in >> v;) values.push_back(v);
        return values;
    }

    const std::string kTool = CD_BINARY_DIR "/apps/citydrive-tool/citydrive-tool";
    std::filesystem::path errFile_;
};

TEST_F(NetRecordTool, PacksACarRecordToFixedBytes) {
    const Result r = Run({"net", "pack-car", "--quantizer", "0,255,1", "1", "2", "-3", "0", "1",
                          "2", "3", "250", "255", "300"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Three raw floats take 12 bytes, seven one-byte codes follow with 300 clamped to ff, and 01
    // is the marker. The -3 must be taken as a value and not as an option.
    EXPECT_EQ(r.out, "0000803f00000040000040c000010203faffff01\n");
}

TEST_F(NetRecordTool, CarRecordRoundTripsThroughHex) {
    // The option is joined with '=' here and given as a separate word when unpacking, so both
    // spellings stay covered.
    const Result packed = Run({"net", "pack-car", "--quantizer=-50,50,0.002", "12.5", "-3.25",
                               "1024.125", "0.1", "-0.7", "0.05", "0.7", "-20", "0.5", "33.3"});
    ASSERT_EQ(packed.status, 0) << packed.err;
    ASSERT_EQ(packed.out.size(), 2 * 27 + 1u);  // 27 bytes with 16-bit fields

    const Result unpacked =
        Run({"net", "unpack-car", "--quantizer", "-50,50,0.002", packed.out.substr(0, 54)});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    const std::vector<double> values = Numbers(unpacked.out);
    const std::vector<double> sent = {12.5, -3.25, 1024.125, 0.1, -0.7, 0.05, 0.7, -20, 0.5, 33.3};
    ASSERT_EQ(values.size(), sent.size()) << unpacked.out;
    // These three are exact in a float and are sent raw, so they are compared for equality; the
    // others may be off by half a step, 0.001, plus a little for printing.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(values[i], sent[i]);
    for (size_t i = 3; i < sent.size(); ++i) EXPECT_NEAR(values[i], sent[i], 0.0011) << i;
}

TEST_F(NetRecordTool, WheelsOutOfRangeReadBackClamped) {
    std::vector<std::string> args = {"net", "pack-wheels", "--quantizer", "-1,1,0.0001"};
    const std::vector<std::string> sent = {"0",     "0",   "0",    "1",  "-0.4", "2",
                                           "-2",    "0.5", "-0.5", "-1", "1",    "0.25",
                                           "-0.25", "-9",  "0",    "0",  "0",    "1"};
    args.insert(args.end(), sent.begin(), sent.end());
    const Result packed = Run(args);
    ASSERT_EQ(packed.status, 0) << packed.err;
    // 20000 steps need 15 bits; 18 * 15 = 270 bits take 34 bytes, so 68 hex digits and the
    // newline.
    ASSERT_EQ(packed.out.size(), 2 * (18 * 15 / 8 + 1) + 1u);  // 15-bit fields

    std::string hex = packed.out;
    hex.pop_back();
    const Result unpacked = Run({"net", "unpack-wheels", "--quantizer", "-1,1,0.0001", hex});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    const std::vector<double> values = Numbers(unpacked.out);
    const std::vector<double> expected = {0,  0, 0,    1,     -0.4, 1, -1, 0.5, -0.5,
                                          -1, 1, 0.25, -0.25, -1,   0, 0,  0,   1};
    ASSERT_EQ(values.size(), expected.size()) << unpacked.out;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 0.00006) << i;
    // 2 and -2 were sent. The ends of the range must read back exactly, not just within the
    // tolerance above.
    EXPECT_EQ(values[5], 1.0);
    EXPECT_EQ(values[6], -1.0);
}

TEST_F(NetRecordTool, FailuresGoToStandardErrorWithStatus2) {
    // 54 zeros are 27 bytes, the right size for 16-bit fields, so the record fails for its missing
    // marker and not for its length.
    const std::string car27 = "000000000000000000000000" + std::string(30, '0');
    const struct {
        std::vector<std::string> args;
        // Each case is meant to fail for one reason, and the text names it. A precision of 1e-10
        // over 0 to 1 needs 10^10 steps, more than 32 bits can count; 0000c07f is a NaN in the
        // first position float; "abc" has an odd number of digits.
        const char* message;
    } cases[] = {
        {{"net", "pack-car", "1", "2", "3", "0", "0", "0", "1", "0", "0", "0"}, "--quantizer"},
        {{"net", "pack-car", "--quantizer", "0,1", "1"}, "MIN,MAX,PRECISION"},
        {{"net", "pack-car", "--quantizer", "0,1,x"}, "not a number"},
        {{"net", "pack-car", "--quantizer", "0,1,0"}, "precision"},
        {{"net", "pack-car", "--quantizer", "0,1,1e-10", "1", "2", "3", "0", "0", "0", "1", "0",
          "0", "0"},
         "32 bits"},
        {{"net", "pack-car", "--quantizer", "-1,1,0.01", "1", "2"}, "needs 10 values"},
        {{"net", "pack-wheels", "--quantizer", "-1,1,0.01", "1"}, "needs 18 values"},
        {{"net", "pack-car", "--quantizer", "-1,1,0.01", "1", "2", "3", "0", "0", "zero", "1", "0",
          "0", "0"},
         "'zero' is not a number"},
        {{"net", "unpack-car", "--quantizer", "-1,1,0.01", "abc"}, "not hex"},
        {{"net", "unpack-car", "--quantizer", "-1,1,0.01", "zz"}, "not hex"},
        {{"net", "unpack-car", "--quantizer", "-1,1,0.01", ""}, "empty"},
        {{"net", "unpack-car", "--quantizer", "-50,50,0.002", car27}, "end marker"},
        {{"net", "unpack-car", "--quantizer", "-50,50,0.002", "0000803f01"}, "too short"},
        {{"net", "unpack-car", "--quantizer", "0,255,1",
          "0000c07f00000040000040c000010203faffff01"},
         "not finite"},
        {{"net", "unpack-wheels", "--quantizer", "-1,1,0.01", "ff01"}, "too short"},
    };
    for (const auto& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[1] << " " << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        // rfind with position 0 can match only at the start, so the message must begin with the
        // tool's name.
        EXPECT_EQ(r.err.rfind("citydrive-tool: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
