// citydrive-tool: inspects and edits saves, tuning texts and network records.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "apps/citydrive-tool/ToolCommand.h"

namespace tool {

std::vector<CommandInfo>& Registry() {
    static std::vector<CommandInfo> commands;
    return commands;
}

bool RegisterCommand(CommandInfo info) {
    Registry().push_back(std::move(info));
    return true;
}

const std::vector<CommandInfo>& Commands() { return Registry(); }

int Fail(const std::string& message) {
    std::cerr << "citydrive-tool: " << message << "\n";
    return 2;
}

}  // namespace tool

static void PrintUsage(std::ostream& out) {
    out << "usage: citydrive-tool [--data-dir DIR] COMMAND ...\n";
    for (const auto& c : tool::Commands()) out << c.usage << "\n";
}

int main(int argc, char** argv) {
    tool::ToolOptions options;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir") {
            if (i + 1 >= argc) return tool::Fail("--data-dir needs a directory");
            options.dataDir = argv[++i];
        } else if (a.rfind("--data-dir=", 0) == 0) {
            options.dataDir = a.substr(11);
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
    for (const auto& c : tool::Commands()) {
        if (c.name == args[0]) {
            std::vector<std::string> rest(args.begin() + 1, args.end());
            try {
                return c.run(options, rest);
            } catch (const std::exception& e) {
                return tool::Fail(e.what());
            }
        }
    }
    return tool::Fail("unknown command '" + args[0] + "' (see --help)");
}
