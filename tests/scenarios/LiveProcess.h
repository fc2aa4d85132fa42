#pragma once
// A program running alongside the test: its output is read line by line while it runs, so a
// test can act at a moment of the run (send a signal, start a second program) and then see
// how it ends.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

class LiveProcess {
public:
    LiveProcess(const std::string& program, const std::vector<std::string>& args);
    ~LiveProcess();  // kills it when still running
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;

    // Reads output until a line of standard output passes `accept`; that line, or nothing
    // when the program ended or `timeoutSeconds` passed first.
    std::optional<std::string> WaitForLine(const std::function<bool(const std::string&)>& accept,
                                           double timeoutSeconds);
    void Signal(int signal);
    // Waits for the end, reading the rest of the output; the exit status (128 + signal when
    // killed by one), or -1 after `timeoutSeconds` (the program is then killed).
    int Wait(double timeoutSeconds);

    const std::vector<std::string>& lines() const { return lines_; }  // standard output so far
    const std::string& err() const { return err_; }
    pid_t pid() const { return pid_; }

private:
    // Reads what is there within `ms`; false once both outputs are closed.
    bool Pump(int ms);

    pid_t pid_ = -1;
    int out_ = -1, errFd_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t scanned_ = 0;
    std::string err_;
    int status_ = -1;
};

}  // namespace scenario
