#pragma once
// A preference store: int, float and string values by key, kept in memory and committed to
// <directory>/prefs.db. Writes are visible at once; Flush() commits every change since the
// last commit in one transaction (the frame loop calls it once per frame; closing flushes too).
// Only changed keys are written, so another process (citydrive-tool) writing other keys while
// the game runs keeps its writes. Main thread only.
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
        // How long a commit waits for another process holding the file's write lock. A commit
        // that times out is retried on the next Flush.
        int busyTimeoutMs = 250;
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
    std::filesystem::path FilePath() const;

    bool HasKey(std::string_view key) const;
    // A key holding another kind reads as the default, as on the phone store.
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

    // Commits pending changes; true when nothing is left pending (also when memory-only).
    bool Flush();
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

    Map values_;
    KeySet dirty_;           // keys changed (set or deleted) since the last commit
    bool clearAll_ = false;  // DeleteAll since the last commit
    bool lastFlushFailed_ = false;
    std::unique_ptr<PrefsFile> file_;
};

}  // namespace engine
