#pragma once
// The SQLite file behind a preference store (docs/save-format.md): one table of
// (key, kind, value) rows. Opening validates the file. Only a file that opens but is not a
// usable save (damaged, another program's, another layout) is renamed aside with a timestamp
// and replaced by a fresh one; a file the game may not write (permissions, a read-only folder,
// a full disk, a lock held by another program) is never touched: it is read read-only where it
// can be, and the reason is given in plain words.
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

    // Why a commit failed: Busy (another program holds the write lock) and Full (no space) are
    // worth retrying later; Other is not expected to clear by itself.
    enum class Failure { None, Busy, Full, Other };

    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Opens (creating when absent) the file and hands every stored row to `sink`. `problem`
    // receives a plain message ("permission denied: PATH", "disk full: PATH", "moved ... aside")
    // when the save could not be used normally, else it is cleared. Returns null when not even
    // a read-only copy could be had (the store then runs from memory); the reason is logged.
    static std::unique_ptr<PrefsFile> Open(const std::filesystem::path& file, int busyTimeoutMs,
                                           const RowSink& sink, std::string& problem);

    // One transaction: optionally delete every row first, then apply the changes in order.
    // Nothing is applied on failure; `error` says why in plain words.
    bool Commit(bool deleteAll, const std::vector<Change>& changes, std::string& error,
                Failure* failure = nullptr);
    // How long a commit waits for another program's write lock (0: not at all).
    void SetBusyTimeout(int ms);

    const std::filesystem::path& path() const { return path_; }
    // Opened read-only: commits always fail (the values were still loaded).
    bool readOnly() const { return readOnly_; }

private:
    PrefsFile() = default;
    bool Prepare(std::string& error);

    std::filesystem::path path_;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
