#pragma once
// One game per data directory: an advisory lock (flock) on "<dir>/citydrive.lock", held for as
// long as the object lives. The file also names the holder's process id, so a refusal can say
// who holds it. The lock goes with the process, however it ends (a killed game leaves none).
#include <filesystem>
#include <string>

namespace engine {

class DataDirLock {
public:
    static constexpr const char* kFileName = "citydrive.lock";

    DataDirLock() = default;
    ~DataDirLock() { Release(); }
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock without waiting. False with `error` set when another process holds it
    // ("the data directory DIR is in use by another game (process N)") or the lock file
    // cannot be made. A folder nobody may write needs no lock: true, and held() stays false.
    bool Acquire(const std::filesystem::path& directory, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

    // Whether another process holds the lock on `directory`, without creating anything there;
    // `holder` receives the refusal message when it does.
    static bool HeldByOther(const std::filesystem::path& directory, std::string& holder);

private:
    int fd_ = -1;
};

}  // namespace engine
