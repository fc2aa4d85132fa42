#pragma once
// citydrive-tool is a set of subcommands ("prefs", "net", "tuning", ...). Each lives in its own
// source file and registers itself with CD_TOOL_COMMAND, so adding one touches nothing else.
#include <functional>
#include <string>
#include <vector>

namespace tool {

struct ToolOptions {
    std::string dataDir;  // from --data-dir; empty means the default data directory
};

// Exit statuses: 0 success, 1 "absent" answers (e.g. prefs get of a missing key), 2 errors.
using CommandFn = std::function<int(const ToolOptions&, const std::vector<std::string>& args)>;

struct CommandInfo {
    // One or more words: "prefs" takes every "prefs ..." call; "net bots" only "net bots ...".
    // The longest registered name matching the leading arguments wins; the rest are passed on.
    std::string name;
    std::string usage;  // one or more lines shown by --help
    CommandFn run;
};

bool RegisterCommand(CommandInfo info);
const std::vector<CommandInfo>& Commands();

// Prints "citydrive-tool: <message>" to standard error and returns 2.
int Fail(const std::string& message);

}  // namespace tool

#define CD_TOOL_CONCAT2(a, b) a##b
#define CD_TOOL_CONCAT(a, b) CD_TOOL_CONCAT2(a, b)
#define CD_TOOL_COMMAND(...)                                     \
    static const bool CD_TOOL_CONCAT(cdToolCommand_, __LINE__) = \
        ::tool::RegisterCommand(__VA_ARGS__)
