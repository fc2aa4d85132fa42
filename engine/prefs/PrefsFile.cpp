/*
 * Keeps preferences in a SQLite file, loading them once at open and writing changes in batches.
 * Open goes through Connect, which checks the file and reads its rows, and Prepare, which compiles
 * the statements Commit reuses. A damaged or foreign file is moved aside and replaced; one that
 * cannot be written is loaded read-only if possible. Rows reach the caller's sink only after an
 * attempt has fully succeeded, so a failed attempt leaves nothing behind in the caller.
 */
#include "engine/prefs/PrefsFile.h"

#include "engine/prefs/PrefsFileSystem.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// Marks the file as ours (PRAGMA application_id "CDPF") and the layout version.
constexpr int kApplicationId = 0x43445046;
// A file with another version counts as Corrupt and a writable open moves it aside, so raising
// this number without converting old files would start players afresh.
constexpr int kFormatVersion = 1;

// Corrupt lets Open move the file aside; Unavailable leaves it in place and leads to the read-only
// attempt.
enum class Outcome { Ok, Corrupt, Unavailable };

// A default Attempt means success, which is why Connect can return {}.
struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;   // for the log
    std::string problem;  // for the player (Unavailable only)
};

// Opening waits this long for a lock another program holds: start-up is not a frame.
constexpr int kOpenWaitMs = 1000;

// Codes that mean "this file is not a usable preferences file", as opposed to a condition
// (permissions, busy, out of memory, disk full, cannot open) that must never cost the player
// the file.
bool MeansUnusableFile(int rc) {
    // The low byte is the primary code; extended codes add detail above it. For example 779
    // (SQLITE_CORRUPT_INDEX) & 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// The operating system's reason, where SQLite's code says there was one.
int SystemErrno(sqlite3* db, int rc) {
    // For other codes the stored errno could belong to an earlier, unrelated call, so 0 stands for
    // no system reason.
    int primary = rc & 0xff;
    if (!db || (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN && primary != SQLITE_FULL))
        return 0;
    return sqlite3_system_errno(db);
}

// Must run before the connection is closed or used again, since the message comes from its latest
// error. `db` is null when SQLite could not even allocate a handle; the text then comes from the
// code alone.
Attempt Failure(sqlite3* db, int rc, const std::string& what, const std::filesystem::path& file) {
    std::string reason = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (MeansUnusableFile(rc)) return {Outcome::Corrupt, reason, {}};
    return {Outcome::Unavailable, reason, PlainFileProblem(file, rc, SystemErrno(db, rc), reason)};
}

// Runs a statement that returns at most one value of interest; `text`/`number` receive the
// first column of the first row.
int QueryOne(sqlite3* db, const char* sql, std::string* text, long long* number) {
    // A query without rows succeeds and leaves the outputs as they were, so callers set their
    // defaults first. Further rows are ignored: for quick_check the first row is either "ok" or
    // the first problem found.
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

// Expects the columns key, kind, value in that order. The value column has no declared type, so
// SQLite accepts anything in it, and the stored type is checked against the kind here. False makes
// Connect skip the row.
bool DecodeRow(sqlite3_stmt* stmt, PrefValue& out) {
    int kind = sqlite3_column_int(stmt, 1);
    int type = sqlite3_column_type(stmt, 2);
    switch (kind) {
        case static_cast<int>(PrefKind::Int): {
            if (type != SQLITE_INTEGER) return false;
            long long v = sqlite3_column_int64(stmt, 2);
            // SQLite integers have 64 bits; a value such as 3000000000 is refused rather than
            // wrapped.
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
            // Converting a finite double beyond the float range is undefined in C++, so 1e39 is
            // turned into infinity first.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                d = d > 0 ? HUGE_VAL : -HUGE_VAL;
            out = static_cast<float>(d);
            return true;
        }
        case static_cast<int>(PrefKind::String): {
            if (type != SQLITE_TEXT) return false;
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            // The byte count, asked for after the text, keeps strings with embedded zero bytes
            // whole.
            out = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            return true;
        }
        default:
            return false;
    }
}

// Opens `file` and reads every row into `rows`. Read-only connections (`uri` set) check the
// file the same way but never write to it, not even to switch its journal mode.
Attempt Connect(const std::filesystem::path& file, const std::string& uri, sqlite3*& db,
                std::vector<std::pair<std::string, PrefValue>>& rows) {
    // On failure `db` may still hold a handle and `rows` part of the data, so the caller must
    // close the one and clear the other before trying again.
    const bool readOnly = !uri.empty();
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use it at the
    // same time.
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(readOnly ? uri.c_str() : file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "open", file);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenWaitMs);
    // SQLite quietly opens a write-protected file read-only; for us that is a refusal to write.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1)
        return {Outcome::Unavailable, "the file is write-protected",
                PlainFileProblem(file, SQLITE_READONLY, 0, "write-protected")};

    // Everything is checked before anything is written: a file that is not ours must be moved
    // aside byte for byte as it was.
    std::string check;
    if ((rc = QueryOne(db, "PRAGMA quick_check", &check, nullptr)) != SQLITE_OK)
        return Failure(db, rc, "integrity check", file);
    if (check != "ok") return {Outcome::Corrupt, "integrity check: " + check, {}};

    long long appId = 0, version = 0, tables = 0;
    if ((rc = QueryOne(db, "PRAGMA application_id", nullptr, &appId)) != SQLITE_OK ||
        (rc = QueryOne(db, "PRAGMA user_version", nullptr, &version)) != SQLITE_OK ||
        (rc = QueryOne(db, "SELECT count(*) FROM sqlite_master", nullptr, &tables)) != SQLITE_OK)
        return Failure(db, rc, "reading the layout", file);

    // WAL lets the tool read while the game holds the file open; NORMAL sync keeps every
    // committed frame across a crash of the process (not of the machine).
    auto useWal = [&]() -> Attempt {
        if (readOnly) return {};
        std::string mode;
        if ((rc = QueryOne(db, "PRAGMA journal_mode=WAL", &mode, nullptr)) != SQLITE_OK)
            return Failure(db, rc, "journal mode", file);
        if ((rc = QueryOne(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr)) != SQLITE_OK)
            return Failure(db, rc, "synchronous", file);
        // Statement journals in memory, not temporary files: a frame of a thousand upserts
        // otherwise spends most of its time creating and dropping them.
        if ((rc = QueryOne(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr)) != SQLITE_OK)
            return Failure(db, rc, "temp store", file);
        return {};
    };

    // No id and no tables means a new or empty database, not someone else's. Anything else without
    // our id is rejected below.
    if (appId == 0 && tables == 0) {
        if (readOnly) return {};  // an empty save
        if (Attempt wal = useWal(); wal.outcome != Outcome::Ok) return wal;
        char* message = nullptr;
        // The table, id and version go in as one transaction, so a crash midway leaves an empty
        // database that the next open can set up, not a half-marked one. IF NOT EXISTS covers
        // another process creating the table between the check above and BEGIN.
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
        // Failure takes its text from the connection, so this copy is not needed. A transaction
        // left open by an error ends when the caller closes the connection.
        sqlite3_free(message);
        if (rc != SQLITE_OK) return Failure(db, rc, "creating the table", file);
        return {};
    }
    if (appId != kApplicationId) return {Outcome::Corrupt, "not a CityDrive preferences file", {}};
    if (version != kFormatVersion)
        return {Outcome::Corrupt, "unknown format version " + std::to_string(version), {}};

    // Names are joined in column order and compared as one string, so a missing, extra, renamed or
    // reordered column is caught.
    std::string columns;
    {
        sqlite3_stmt* info = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1,
                                &info, nullptr);
        if (rc != SQLITE_OK) return Failure(db, rc, "reading the table layout", file);
        while ((rc = sqlite3_step(info)) == SQLITE_ROW)
            columns +=
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(info, 0))) + ",";
        sqlite3_finalize(info);
        // The loop also ends on an error; SQLITE_DONE alone proves the list is complete.
        if (rc != SQLITE_DONE) return Failure(db, rc, "reading the table layout", file);
    }
    if (columns != "key,kind,value,") return {Outcome::Corrupt, "unexpected table layout", {}};

    if (Attempt wal = useWal(); wal.outcome != Outcome::Ok) return wal;

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) return Failure(db, rc, "reading", file);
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
    // As above, any other code means the rows stopped early, and a partial save must not pass for
    // a whole one.
    if (rc != SQLITE_DONE) return Failure(db, rc, "reading", file);
    return {};
}

void CloseDb(sqlite3*& db) {
    // A handle from a failed open needs closing too. close_v2 also accepts a connection with live
    // statements, as after a half-finished Prepare, and frees it once the destructor finalizes
    // them.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

}  // namespace

std::unique_ptr<PrefsFile> PrefsFile::Open(const std::filesystem::path& file, int busyTimeoutMs,
                                           const RowSink& sink, std::string& problem) {
    problem.clear();
    std::unique_ptr<PrefsFile> self(new PrefsFile());
    self->path_ = file;
    std::vector<std::pair<std::string, PrefValue>> rows;

    // A known obstacle to writing skips the writable attempt altogether, so a file we may not
    // write is never moved aside.
    std::string denied = PrefsWriteProblem(file);
    if (denied.empty()) {
        Attempt attempt = Connect(file, {}, self->db_, rows);
        if (attempt.outcome == Outcome::Corrupt) {
            // The connection is closed before the file is moved, and rows read before the damage
            // was noticed are dropped.
            CloseDb(self->db_);
            rows.clear();
            std::string moveError;
            std::filesystem::path aside = MovePrefsFileAside(file, moveError);
            if (aside.empty()) {
                problem = "the save " + file.string() + " is damaged (" + attempt.reason +
                          ") and could not be moved aside (" + moveError +
                          "); progress is not saved this run";
                Log::Error("Preferences file " + file.string() + " is unreadable (" +
                           attempt.reason + ") and could not be moved aside (" + moveError +
                           "); preferences will not be saved this run");
                // Without a successful move there is no retry: opening the same path again would
                // meet the same damaged file.
                return nullptr;
            }
            problem = "the save " + file.string() + " was damaged and was moved to " +
                      aside.string() + "; starting with fresh progress";
            Log::Error("Preferences file " + file.string() + " is unreadable (" + attempt.reason +
                       "); moved it to " + aside.string() + " and starting with fresh preferences");
            // The path is free now, so this connection creates a fresh, empty database there.
            attempt = Connect(file, {}, self->db_, rows);
        }
        std::string error;
        if (attempt.outcome == Outcome::Ok && self->Prepare(error)) {
            // Connect waited up to kOpenWaitMs for locks; from here on the caller's own limit
            // applies to commits.
            self->SetBusyTimeout(busyTimeoutMs);
            for (auto& [key, value] : rows) sink(std::move(key), std::move(value));
            return self;
        }
        CloseDb(self->db_);
        rows.clear();
        // Connect already worded its problem for the player; a Prepare failure has only SQLite's
        // text, so it is wrapped here.
        denied =
            attempt.outcome != Outcome::Ok ? attempt.problem : PlainFileProblem(file, 0, 0, error);
        if (attempt.outcome != Outcome::Ok)
            Log::Info("Preferences file " + file.string() + ": " + attempt.reason);
    }

    // The game may not write the save: read what it can, change nothing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        // Reading through the write-ahead log needs its shared-memory file; without one, read
        // the main file as a snapshot rather than create files (owned by us) beside another
        // user's save.
        std::filesystem::path shm = file.string() + "-shm";
        const bool shared = access(shm.c_str(), R_OK) == 0;
        // The live view comes first because it includes changes still in the write-ahead log. The
        // immutable snapshot is the fallback and lacks them.
        std::vector<const char*> queries;
        if (shared) queries.push_back("mode=ro");
        queries.push_back("immutable=1");
        for (const char* query : queries) {
            Attempt attempt = Connect(file, PrefsFileUri(file, query), self->db_, rows);
            if (attempt.outcome == Outcome::Ok) {
                // Prepare is not run for this connection, so the write statements stay null; this
                // flag makes Commit refuse before reaching them.
                self->readOnly_ = true;
                problem = denied + " (the save was loaded read-only; progress is not saved)";
                Log::Error("Preferences: " + problem);
                for (auto& [key, value] : rows) sink(std::move(key), std::move(value));
                return self;
            }
            CloseDb(self->db_);
            rows.clear();
        }
    }
    problem = denied + " (progress is not saved this run)";
    Log::Error("Preferences: " + problem);
    return nullptr;
}

void PrefsFile::SetBusyTimeout(int ms) {
    if (db_) sqlite3_busy_timeout(db_, ms);
}

// Needs the prefs table to exist, because SQLite resolves table names while compiling; hence it
// runs after Connect. On failure the statements already compiled are left to the destructor.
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
    // Finalizing a null statement does nothing, so this also suits read-only and half-prepared
    // objects.
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, delete_, deleteAll_})
        sqlite3_finalize(s);
    CloseDb(db_);
}

// Applies the batch in one transaction: either the whole of it is stored or the file stays as it
// was. The delete-all runs first, so with deleteAll and a change setting "a", the table ends up
// holding just "a". A change with a null value deletes its key.
bool PrefsFile::Commit(bool deleteAll, const std::vector<Change>& changes, std::string& error,
                       Failure* failure) {
    if (failure) *failure = Failure::None;
    if (readOnly_) {
        error = "the save is read-only this run";
        if (failure) *failure = Failure::Other;
        return false;
    }
    int rc = SQLITE_OK;
    // Resetting makes the statement ready for its next use, and clearing the bindings drops
    // pointers into the caller's strings. `rc` keeps the code from the step for fail to read.
    auto run = [&](sqlite3_stmt* stmt) {
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    };
    auto fail = [&](const char* what) {
        // The code, errno and message are taken before the rollback, which runs through the same
        // lambda and overwrites rc.
        const int failed = rc;
        const int sysErrno = SystemErrno(db_, failed);
        error = PlainFileProblem(path_, failed, sysErrno,
                                 std::string(what) + ": " + sqlite3_errmsg(db_));
        if (failure) {
            const int primary = failed & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                *failure = Failure::Busy;
            else if (primary == SQLITE_FULL || sysErrno == ENOSPC || sysErrno == EDQUOT)
                *failure = Failure::Full;
            else
                *failure = Failure::Other;
        }
        // SQLite rolls back by itself after some errors, such as a full disk, and a failed BEGIN
        // opens nothing. Autocommit is on in those cases, and a ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so a competing writer shows up as Busy here,
    // before any row has changed.
    if (!run(begin_)) return fail("begin");
    if (deleteAll && !run(deleteAll_)) return fail("delete all");
    for (const Change& c : changes) {
        const std::string& key = *c.key;
        sqlite3_stmt* stmt = c.value ? upsert_ : delete_;
        // SQLITE_STATIC makes SQLite use the caller's bytes without a copy; they must stay alive
        // until run has stepped and cleared the statement.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (c.value) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(KindOf(*c.value)));
            if (auto* i = std::get_if<int32_t>(c.value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (auto* f = std::get_if<float>(c.value)) {
                // DecodeRow reads this NULL back as NaN. Other floats widen to double exactly, so
                // they return unchanged.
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
    // A failed commit can leave the transaction open; fail then rolls it back, so the same batch
    // can be sent again.
    if (!run(commit_)) return fail("commit");
    return true;
}

}  // namespace engine
