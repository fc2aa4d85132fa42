#pragma once
// The shipped citydrive-server executable run as a child process on a free loopback port, so
// tests can attack the real thing and watch its memory from outside.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace nettest {

class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts it with `configJson` (its "port" should be 0) and waits until it listens.
    bool Start(const std::string& configJson, std::string& error);
    // SIGTERM, then waits for it; true when it exited cleanly.
    bool Stop();

    uint16_t Port() const { return port_; }
    // Resident memory of the process now, in kilobytes (0 when it cannot be read).
    long ResidentKb() const;
    // Everything it has logged so far.
    std::string Log() const;

private:
    pid_t pid_ = -1;
    std::string dir_;
    uint16_t port_ = 0;
};

}  // namespace nettest
