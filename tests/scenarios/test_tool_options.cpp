// citydrive-tool's own options: an empty --data-dir is refused instead of meaning the default.
#include <gtest/gtest.h>

#include "ProcessRunner.h"

#ifdef CD_TOOL_BINARY

TEST(ToolOptions, AnEmptyDataDirIsAnError) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data-dir", "", "prefs", "list"},
          {"--data-dir=", "prefs", "list"}}) {
        auto r = scenario::Run(CD_TOOL_BINARY, args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--data-dir needs a directory"), std::string::npos) << r.err;
    }
}

#endif
