// citydrive-tool: inspects and edits saves, tuning texts and network records.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/citydrive-tool/ToolCommand.h"

namespace tool {

// A local static is built on first use, so commands that register during static initialisation in
// other source files find a live vector, whatever order those files are initialised in.
std::vector<CommandInfo>& Registry() {
    static std::vector<CommandInfo> commands;
    return commands;
}

// CD_TOOL_COMMAND calls this during static initialisation; the result only gives that macro's
// static bool a value.
bool RegisterCommand(CommandInfo info) {
    Registry().push_back(std::move(info));
    return true;
}

const std::vector<CommandInfo>& Commands() {
    return Registry();
}

int Fail(const std::string& message) {
    std::cerr << "citydrive-tool: " << message << "\n";
    return 2;
}

}  // namespace tool

static std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

static void PrintUsage(std::ostream& out) {
    out << "usage: citydrive-tool [--data-dir DIR] COMMAND ...\n";
    for (const auto& c : tool::Commands()) out << c.usage << "\n";
}

int main(int argc, char** argv) {
    tool::ToolOptions options;
    std::vector<std::string> args;
    // --data-dir is taken anywhere on the line, the last one winning, while --help counts only
    // before the command word; later it is passed on to the command.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir") {
            if (i + 1 >= argc) return tool::Fail("--data-dir needs a directory");
            options.dataDir = argv[++i];
            if (options.dataDir.empty())
                return tool::Fail("--data-dir needs a directory, not an empty name");
        } else if (a.rfind("--data-dir=", 0) == 0) {
            // 11 is the length of "--data-dir=".
            options.dataDir = a.substr(11);
            if (options.dataDir.empty())
                return tool::Fail("--data-dir needs a directory, not an empty name");
        } else if (args.empty() && (a == "--help" || a == "-h")) {
            PrintUsage(std::cout);
            return 0;
        } else {
            args.push_back(a);
        }
    }
    if (args.empty()) {
        PrintUsage(std::cerr);
        return 2;
    }
    const tool::CommandInfo* best = nullptr;
    size_t bestWords = 0;
    for (const auto& c : tool::Commands()) {
        std::vector<std::string> words = SplitWords(c.name);
        // Skipping names no longer than the best so far keeps the longest match, and the first
        // registered on a tie. The size test also keeps std::equal inside args. With "net" and
        // "net bots" registered, "net bots list" picks "net bots" and leaves "list" in rest.
        if (words.size() > args.size() || words.size() <= bestWords) continue;
        if (std::equal(words.begin(), words.end(), args.begin())) {
            best = &c;
            bestWords = words.size();
        }
    }
    if (!best) return tool::Fail("unknown command '" + args[0] + "' (see --help)");
    std::vector<std::string> rest(args.begin() + static_cast<long>(bestWords), args.end());
    try {
        return best->run(options, rest);
    } catch (const std::exception& e) {
        return tool::Fail(e.what());
    }
}
