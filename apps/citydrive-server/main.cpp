// citydrive-server: the multiplayer room server.
//   citydrive-server [--bind ADDR] [--port N] [--config FILE]
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "server/ServerConfig.h"
#include "server/ServerHost.h"

namespace {
// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler. The loop in main polls it between Service calls, so a stop takes effect once the
// running call returns.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) {
    stopRequested = 1;
}

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "citydrive-server: " << problem << "\n";
    std::cerr << "usage: citydrive-server [--bind ADDR] [--port N] [--config FILE]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    server::ServerConfig config;
    std::string bind, port, configPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop doesn't read it
        // again as an option. False when the option came last.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--bind") {
            if (!value(bind)) return Usage("--bind needs an address");
        } else if (a == "--port") {
            if (!value(port)) return Usage("--port needs a number");
        } else if (a == "--config") {
            if (!value(configPath)) return Usage("--config needs a file");
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: citydrive-server [--bind ADDR] [--port N] [--config FILE]\n";
            return 0;
        } else
            return Usage("unknown argument " + a);
    }
    std::string error;
    // The file is loaded only after the whole command line is read, so the place of --config among
    // the options doesn't matter.
    if (!configPath.empty() && !server::LoadServerConfig(configPath, config, error))
        return Usage(error);
    // Command-line values win over the file.
    if (!bind.empty()) config.bindAddress = bind;
    if (!port.empty()) {
        char* end = nullptr;
        long n = std::strtol(port.c_str(), &end, 10);
        // The whole text must be a number: "80x" stops at the x and is refused. A number too big
        // for long comes back as the largest long and fails the range test, so the cast below
        // can't wrap.
        if (!end || *end != '\0' || n < 0 || n > 65535) return Usage("bad port " + port);
        config.port = static_cast<uint16_t>(n);
    }

    server::ServerHost host(config);
    if (!host.Start(error)) {
        std::cerr << "citydrive-server: " << error << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) host.Service(10);
    // Reached only through a signal, so Stop runs before the process exits.
    host.Stop();
    return 0;
}
