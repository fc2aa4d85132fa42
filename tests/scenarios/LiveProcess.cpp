/*
 * Keeps a child process running beside its caller, with standard output cut into lines and
 * standard error gathered whole. The constructor starts the child through Spawn; afterwards no
 * thread reads the pipes, so output arrives only while WaitForLine or Wait is calling Pump.
 * status_ stays negative until the child has been reaped, and Signal, Wait and the destructor
 * check it before they signal or wait for the process id.
 */
#include "LiveProcess.h"

#include "ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace scenario {
namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LiveProcess::LiveProcess(const std::string& program, const std::vector<std::string>& args) {
    pid_ = Spawn(program, args, out_, errFd_);
}

LiveProcess::~LiveProcess() {
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        Wait(10);
    }
    if (out_ >= 0) close(out_);
    if (errFd_ >= 0) close(errFd_);
}

bool LiveProcess::Pump(int ms) {
    // poll skips entries with a negative descriptor, so a pipe that has closed can stay in the
    // array.
    pollfd fds[2] = {{out_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (out_ < 0 && errFd_ < 0) return false;
    if (poll(fds, 2, ms) <= 0) return true;
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[8192];
        ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n <= 0) {
            close(fds[i].fd);
            (i == 0 ? out_ : errFd_) = -1;
            continue;
        }
        if (i == 1) {
            err_.append(buf, static_cast<size_t>(n));
            continue;
        }
        partial_.append(buf, static_cast<size_t>(n));
        // One read can hold several lines or part of one: "ab\ncd" adds "ab" to lines_ and leaves
        // "cd" in partial_ for the next read.
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
    }
    return out_ >= 0 || errFd_ >= 0;
}

std::optional<std::string> LiveProcess::WaitForLine(
    const std::function<bool(const std::string&)>& accept, double timeoutSeconds) {
    const double deadline = Now() + timeoutSeconds;
    for (;;) {
        // scanned_ outlives the call, so each line is offered once, and a later call resumes after
        // the last match.
        for (; scanned_ < lines_.size(); ++scanned_)
            if (accept(lines_[scanned_])) return lines_[scanned_++];
        if (Now() >= deadline) return std::nullopt;
        if (!Pump(20)) return std::nullopt;
    }
}

void LiveProcess::Signal(int signal) {
    if (pid_ > 0 && status_ < 0) kill(pid_, signal);
}

int LiveProcess::Wait(double timeoutSeconds) {
    if (status_ >= 0) return status_;
    const double deadline = Now() + timeoutSeconds;
    while (Pump(20) && Now() < deadline) {
    }
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // An exit gives its own code; death by SIGKILL (9) gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            while (Pump(0)) {
            }
            return status_;
        }
        if (Now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            status_ = 128 + SIGKILL;
            return -1;
        }
        usleep(5000);
    }
}

}  // namespace scenario
