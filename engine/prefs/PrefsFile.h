#pragma once
// The SQLite file behind a preference store (docs/save-format.md): one table of
// (key, kind, value) rows. Opening validates the file; a file that cannot be opened or is
// corrupt is renamed aside with a timestamp and a fresh one is created in its place.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsFile {
public:
    // One change to commit: `value` null means the key was deleted.
    struct Change {
        const std::string* key;
        const PrefValue* value;
    };
    using RowSink = std::function<void(std::string key, PrefValue value)>;

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Opens (creating when absent) the file and hands every stored row to `sink`. Returns null
    // when no usable file could be had; the reason has been logged.
    static std::unique_ptr<PrefsFile> Open(const std::filesystem::path& file, int busyTimeoutMs,
                                           const RowSink& sink);

    // One transaction: optionally delete every row first, then apply the changes in order.
    // Nothing is applied on failure; `error` says why.
    bool Commit(bool deleteAll, const std::vector<Change>& changes, std::string& error);

    const std::filesystem::path& path() const { return path_; }

private:
    PrefsFile() = default;
    bool Prepare(std::string& error);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
