#include "engine/prefs/PrefsFileSystem.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// rename() that never replaces an existing file.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot do it atomically; check first instead.
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string PlainFileProblem(const std::filesystem::path& path, int sqliteCode, int errnoValue,
                             const std::string& detail) {
    const int primary = sqliteCode & 0xff;
    const std::string p = path.string();
    if (primary == SQLITE_FULL || errnoValue == ENOSPC || errnoValue == EDQUOT)
        return "disk full: " + p;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return "locked by another program: " + p;
    if (errnoValue == EROFS) return "read-only file system: " + p;
    if (errnoValue == EACCES || errnoValue == EPERM || primary == SQLITE_READONLY ||
        primary == SQLITE_PERM)
        return "permission denied: " + p;
    return "cannot use " + p + " (" + detail + ")";
}

// What stops the game from writing the save, checked before SQLite gets to misread it (a file
// it may not open must not look damaged): empty when nothing does.
std::string PrefsWriteProblem(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    // The folder must take the write-ahead log next to the file.
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return PlainFileProblem(dir, 0, errno, std::strerror(errno));
    for (const char* side : {"", "-wal", "-shm"}) {
        std::filesystem::path p = file.string() + side;
        int fd = open(p.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
        } else if (errno != ENOENT) {
            return PlainFileProblem(p, 0, errno, std::strerror(errno));
        }
    }
    return {};
}

// A file: URI for read-only opening (paths may hold '?', '#' or '%').
std::string PrefsFileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?" + query;
}

// Moves the file (and its write-ahead log, which must not be replayed into a fresh file) to
// "<name>.corrupt-<UTC stamp>[-n]". Returns the new path, or empty with `error` set.
std::filesystem::path MovePrefsFileAside(const std::filesystem::path& file, std::string& error) {
    std::string base = file.string() + ".corrupt-" + UtcStamp();
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path target = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(file, target)) {
            for (const char* side : {"-wal", "-shm"}) {
                std::filesystem::path from = file.string() + side;
                std::error_code ec;
                if (std::filesystem::exists(from, ec))
                    RenameNoReplace(from, target.string() + side);
            }
            return target;
        }
        if (errno != EEXIST) break;
    }
    error = std::strerror(errno);
    return {};
}

}  // namespace engine
