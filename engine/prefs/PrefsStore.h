#pragma once
// A preference store: int, float and string values by key, kept in memory and committed to
// <directory>/prefs.db. Writes are visible at once; Flush() commits every change since the
// last commit in one transaction (the frame loop calls it once per frame; closing flushes too).
// Only changed keys are written. A commit never waits in the frame: when another program holds
// the file's write lock (or the disk is full) the changes stay pending and the commit is tried
// again after a growing pause. Main thread only.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/prefs/PrefValue.h"

namespace engine {

class PrefsFile;

class PrefsStore {
public:
    struct Options {
        // How long a commit waits for another process holding the file's write lock; 0 keeps
        // the frame from ever waiting. A refused commit is retried after a pause (below).
        int busyTimeoutMs = 0;
        // Pause before retrying a refused commit, doubling up to the maximum.
        int retryFirstMs = 50;
        int retryMaxMs = 1000;
        // Closing waits this long for the lock, so the last changes reach the file.
        int closeWaitMs = 5000;
    };
    static constexpr const char* kFileName = "prefs.db";

    PrefsStore();   // empty and memory-only until opened
    ~PrefsStore();  // flushes
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Flushes and closes any open file, then loads <directory>/prefs.db (created when absent;
    // moved aside and replaced when corrupt). The store's contents become the file's. Returns
    // false when no file could be used: the store then works in memory only (logged).
    bool Open(const std::filesystem::path& directory, Options options);
    bool Open(const std::filesystem::path& directory) { return Open(directory, Options{}); }
    // Flushes, closes the file and empties the store (memory-only again).
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // Loaded from a file the game may not write: changes stay in memory.
    bool IsReadOnly() const;
    std::filesystem::path FilePath() const;
    // What keeps the save from working normally, in plain words ("permission denied: PATH",
    // "disk full: PATH", the save was moved aside, ...); empty when all is well. Set by Open
    // and by failing commits, cleared when a commit succeeds again.
    const std::string& Problem() const { return problem_; }

    bool HasKey(std::string_view key) const;
    // A key holding another kind reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<PrefValue> Find(std::string_view key) const;
    std::vector<std::string> Keys() const;  // sorted

    void SetInt(std::string_view key, int32_t value) { Set(key, PrefValue(value)); }
    void SetFloat(std::string_view key, float value) { Set(key, PrefValue(value)); }
    void SetString(std::string_view key, std::string_view value) {
        Set(key, PrefValue(std::string(value)));
    }
    void Set(std::string_view key, PrefValue value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits pending changes; true when nothing is left pending (also when memory-only). During
    // a pause after a refused commit it returns false at once.
    bool Flush();
    // Commits now, waiting up to `waitMs` for another program's lock (shut-down).
    bool FlushWaiting(int waitMs);
    void Save() { Flush(); }
    bool HasPendingChanges() const { return clearAll_ || !dirty_.empty(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, Hash, std::equal_to<>>;

    void MarkDirty(std::string_view key);
    bool Commit();

    Map values_;
    KeySet dirty_;           // keys changed (set or deleted) since the last commit
    bool clearAll_ = false;  // DeleteAll since the last commit
    bool lastFlushFailed_ = false;
    Options options_;
    int retryDelayMs_ = 0;
    std::chrono::steady_clock::time_point retryAt_{};
    std::string problem_;
    std::unique_ptr<PrefsFile> file_;
};

}  // namespace engine
