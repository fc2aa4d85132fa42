#include "engine/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string InUseMessage(const std::filesystem::path& directory, int fd) {
    char buf[32] = {};
    ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    std::string who = pid.empty() ? "" : " (process " + pid + ")";
    return "the data directory " + directory.string() + " is in use by another game" + who;
}

}  // namespace

bool DataDirLock::Acquire(const std::filesystem::path& directory, std::string& error) {
    Release();
    std::filesystem::path file = directory / kFileName;
    // Never truncated on open: the holder's process id stays readable for the refusal.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a folder we may only read
    if (fd < 0) {
        // Nothing here can be written by anyone of our kind, so there is nothing to guard; the
        // save says why it cannot be written.
        if (errno == EACCES || errno == EROFS || errno == EPERM) return true;
        error = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? InUseMessage(directory, fd)
                                     : "cannot lock " + file.string() + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    // The process id is only for the refusal message of another game: best effort.
    std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
    fd_ = fd;
    return true;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    close(fd_);  // drops the lock
    fd_ = -1;
}

bool DataDirLock::HeldByOther(const std::filesystem::path& directory, std::string& holder) {
    int fd = open((directory / kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // no game has ever run here
    bool held = false;
    if (flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        held = true;
        holder = InUseMessage(directory, fd);
    }
    close(fd);
    return held;
}

}  // namespace engine
