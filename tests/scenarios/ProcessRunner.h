#pragma once
// Runs a program to completion and collects its output and exit status (for scenario tests).
#include <string>
#include <vector>

#include <sys/types.h>

namespace scenario {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    std::vector<std::string> OutLines() const;
};

// Starts `program` with stdin on /dev/null and stdout and stderr on pipes (their read ends in
// outFd and errFd); the process id, or -1 when the pipes cannot be made.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int& outFd,
            int& errFd);

// Runs `program` with `args`; gives up (and kills it) after `timeoutSeconds`.
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              double timeoutSeconds = 120);

// A fresh empty directory under the system temp folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace scenario
