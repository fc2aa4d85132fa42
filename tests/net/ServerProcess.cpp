/*
 * Runs the server executable as a child in its own temporary folder and follows it through the log
 * there. `Start` writes the configuration, forks and polls the log until the address is printed;
 * `Stop` ends the child and reaps it. `pid_` is above 0 only while a child is held, which `Stop`
 * and `ResidentKb` rely on. The folder outlives `Stop`, so the log stays readable until the
 * destructor.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace nettest {

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

ServerProcess::~ServerProcess() {
    Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool ServerProcess::Start(const std::string& configJson, std::string& error) {
#ifndef CD_SERVER_BINARY
    (void)configJson;
    error = "citydrive-server is not part of this build";
    return false;
#else
    char pattern[] = "/tmp/cd-server-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "cannot make a temporary folder";
        return false;
    }
    dir_ = pattern;
    const std::string config = dir_ + "/server.json", log = dir_ + "/server.log";
    std::ofstream(config) << configJson;
    pid_ = fork();
    if (pid_ < 0) {
        error = "cannot fork";
        return false;
    }
    if (pid_ == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execl(CD_SERVER_BINARY, CD_SERVER_BINARY, "--config", config.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when `execl` fails. `_exit` skips the exit handlers and buffered output
        // copied from the test process.
        _exit(127);
    }
    const std::string marker = "listening on ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = ReadAll(log);
        const auto at = text.find(marker);
        // The line must be complete, since a half-written one could cut the port short.
        const auto end = at == std::string::npos ? at : text.find('\n', at);
        if (end != std::string::npos) {
            const std::string where = text.substr(at + marker.size(), end - at - marker.size());
            port_ = static_cast<uint16_t>(std::atoi(where.substr(where.rfind(':') + 1).c_str()));
            return port_ != 0;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped here, so its number may be reused and `Stop` must not signal it.
            pid_ = -1;
            error = "citydrive-server exited: " + text;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    error = "citydrive-server did not start listening: " + ReadAll(log);
    return false;
#endif
}

bool ServerProcess::Stop() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    // A child that had to be killed did not exit by itself, so this is false for it.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long ServerProcess::ResidentKb() const {
    if (pid_ <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

std::string ServerProcess::Log() const {
    return dir_.empty() ? std::string() : ReadAll(dir_ + "/server.log");
}

}  // namespace nettest
