#include "engine/prefs/PrefsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// Marks the file as ours (PRAGMA application_id "CDPF") and the layout version.
constexpr int kApplicationId = 0x43445046;
constexpr int kFormatVersion = 1;

enum class Outcome { Ok, Corrupt, Unavailable };

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

// Codes that mean "this file is not a usable preferences file", as opposed to a transient
// condition (busy, out of memory, disk full) that must never cost the player the file.
bool MeansUnusableFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

Attempt Failure(sqlite3* db, int rc, const std::string& what) {
    std::string reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return {MeansUnusableFile(rc) ? Outcome::Corrupt : Outcome::Unavailable, reason};
}

// Runs a statement that returns at most one value of interest; `text`/`number` receive the
// first column of the first row.
int QueryOne(sqlite3* db, const char* sql, std::string* text, long long* number) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (text) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *text = t ? reinterpret_cast<const char*>(t) : "";
        }
        if (number) *number = sqlite3_column_int64(stmt, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

bool DecodeRow(sqlite3_stmt* stmt, PrefValue& out) {
    int kind = sqlite3_column_int(stmt, 1);
    int type = sqlite3_column_type(stmt, 2);
    switch (kind) {
        case static_cast<int>(PrefKind::Int): {
            if (type != SQLITE_INTEGER) return false;
            long long v = sqlite3_column_int64(stmt, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        case static_cast<int>(PrefKind::Float): {
            // SQLite cannot hold a NaN; it is stored as NULL.
            if (type == SQLITE_NULL) {
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
            double d = sqlite3_column_double(stmt, 2);
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                d = d > 0 ? HUGE_VAL : -HUGE_VAL;
            out = static_cast<float>(d);
            return true;
        }
        case static_cast<int>(PrefKind::String): {
            if (type != SQLITE_TEXT) return false;
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            out = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            return true;
        }
        default:
            return false;
    }
}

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

// Moves the file (and its write-ahead log, which must not be replayed into a fresh file) to
// "<name>.corrupt-<UTC stamp>[-n]". Returns the new path, or empty with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error) {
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

Attempt Connect(const std::filesystem::path& file, int busyTimeoutMs, sqlite3*& db,
                std::vector<std::pair<std::string, PrefValue>>& rows) {
    int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);

    // Everything is checked before anything is written: a file that is not ours must be moved
    // aside byte for byte as it was.
    std::string check;
    if ((rc = QueryOne(db, "PRAGMA quick_check", &check, nullptr)) != SQLITE_OK)
        return Failure(db, rc, "integrity check");
    if (check != "ok") return {Outcome::Corrupt, "integrity check: " + check};

    long long appId = 0, version = 0, tables = 0;
    if ((rc = QueryOne(db, "PRAGMA application_id", nullptr, &appId)) != SQLITE_OK ||
        (rc = QueryOne(db, "PRAGMA user_version", nullptr, &version)) != SQLITE_OK ||
        (rc = QueryOne(db, "SELECT count(*) FROM sqlite_master", nullptr, &tables)) != SQLITE_OK)
        return Failure(db, rc, "reading the layout");

    // WAL lets the tool read and write while the game holds the file open; NORMAL sync keeps
    // every committed frame across a crash of the process (not of the machine).
    auto useWal = [&]() -> Attempt {
        std::string mode;
        if ((rc = QueryOne(db, "PRAGMA journal_mode=WAL", &mode, nullptr)) != SQLITE_OK)
            return Failure(db, rc, "journal mode");
        if ((rc = QueryOne(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr)) != SQLITE_OK)
            return Failure(db, rc, "synchronous");
        // Statement journals in memory, not temporary files: a frame of a thousand upserts
        // otherwise spends most of its time creating and dropping them.
        if ((rc = QueryOne(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr)) != SQLITE_OK)
            return Failure(db, rc, "temp store");
        return {};
    };

    if (appId == 0 && tables == 0) {
        if (Attempt wal = useWal(); wal.outcome != Outcome::Ok) return wal;
        char* message = nullptr;
        std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
            " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)), value) WITHOUT ROWID;"
            "PRAGMA application_id=" +
            std::to_string(kApplicationId) +
            ";"
            "PRAGMA user_version=" +
            std::to_string(kFormatVersion) +
            ";"
            "COMMIT;";
        rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK) return Failure(db, rc, "creating the table");
        return {};
    }
    if (appId != kApplicationId) return {Outcome::Corrupt, "not a CityDrive preferences file"};
    if (version != kFormatVersion)
        return {Outcome::Corrupt, "unknown format version " + std::to_string(version)};

    std::string columns;
    {
        sqlite3_stmt* info = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                                &info, nullptr);
        if (rc != SQLITE_OK) return Failure(db, rc, "reading the table layout");
        while ((rc = sqlite3_step(info)) == SQLITE_ROW)
            columns +=
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(info, 0))) + ",";
        sqlite3_finalize(info);
        if (rc != SQLITE_DONE) return Failure(db, rc, "reading the table layout");
    }
    if (columns != "key,kind,value,") return {Outcome::Corrupt, "unexpected table layout"};

    if (Attempt wal = useWal(); wal.outcome != Outcome::Ok) return wal;

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "reading");
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        PrefValue value;
        if (DecodeRow(select, value)) {
            rows.emplace_back(std::move(key), std::move(value));
        } else {
            // Keep the rest of the save; this row stays in the file untouched.
            Log::Warning("Preference '" + key + "' in " + file.string() +
                         " has an unreadable value and is ignored");
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return Failure(db, rc, "reading");
    return {};
}

void CloseDb(sqlite3*& db) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

}  // namespace

std::unique_ptr<PrefsFile> PrefsFile::Open(const std::filesystem::path& file, int busyTimeoutMs,
                                           const RowSink& sink) {
    std::unique_ptr<PrefsFile> self(new PrefsFile());
    self->path_ = file;
    std::vector<std::pair<std::string, PrefValue>> rows;
    Attempt attempt = Connect(file, busyTimeoutMs, self->db_, rows);

    if (attempt.outcome == Outcome::Corrupt) {
        CloseDb(self->db_);
        rows.clear();
        std::string moveError;
        std::filesystem::path aside = MoveAside(file, moveError);
        if (aside.empty()) {
            Log::Error("Preferences file " + file.string() + " is unreadable (" + attempt.reason +
                       ") and could not be moved aside (" + moveError +
                       "); preferences will not be saved this run");
            return nullptr;
        }
        Log::Error("Preferences file " + file.string() + " is unreadable (" + attempt.reason +
                   "); moved it to " + aside.string() + " and starting with fresh preferences");
        attempt = Connect(file, busyTimeoutMs, self->db_, rows);
    }
    std::string error;
    if (attempt.outcome != Outcome::Ok || !self->Prepare(error)) {
        Log::Error("Preferences file " + file.string() + " cannot be used (" +
                   (attempt.outcome != Outcome::Ok ? attempt.reason : error) +
                   "); preferences will not be saved this run");
        return nullptr;
    }
    for (auto& [key, value] : rows) sink(std::move(key), std::move(value));
    return self;
}

bool PrefsFile::Prepare(std::string& error) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

PrefsFile::~PrefsFile() {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, delete_, deleteAll_})
        sqlite3_finalize(s);
    CloseDb(db_);
}

bool PrefsFile::Commit(bool deleteAll, const std::vector<Change>& changes, std::string& error) {
    auto run = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    };
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    };
    if (!run(begin_)) return fail("begin");
    if (deleteAll && !run(deleteAll_)) return fail("delete all");
    for (const Change& c : changes) {
        const std::string& key = *c.key;
        sqlite3_stmt* stmt = c.value ? upsert_ : delete_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (c.value) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(KindOf(*c.value)));
            if (auto* i = std::get_if<int32_t>(c.value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (auto* f = std::get_if<float>(c.value)) {
                if (std::isnan(*f))
                    sqlite3_bind_null(stmt, 3);
                else
                    sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<std::string>(*c.value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if (!run(stmt)) return fail(c.value ? "write" : "delete");
    }
    if (!run(commit_)) return fail("commit");
    return true;
}

}  // namespace engine
