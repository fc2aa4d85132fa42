// A frame of 1,000 preference writes plus its commit, against the floor under it: raw SQLite
// prepared upserts of the same rows in one transaction, on an identical file. Both run
// interleaved in one benchmark so the "ratio" counter compares like with like on this machine
// in this run (target: at most 1.5).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "engine/runtime/Log.h"

namespace {

constexpr int kWrites = 1000;

std::filesystem::path MakeDir(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    return mkdtemp(pattern.data());
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kWrites; ++i) keys.push_back("{0}_gasoline_" + std::to_string(i));
    return keys;
}

// The baseline: the same file layout and settings the store uses, written directly.
class RawSqlite {
public:
    explicit RawSqlite(const std::filesystem::path& dir) {
        {
            engine::PrefsStore init;
            init.Open(dir);
        }  // identical schema, WAL, sync mode
        sqlite3_open((dir / "prefs.db").c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA temp_store=MEMORY",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(
            db_,
            "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            -1, &upsert_, nullptr);
    }
    ~RawSqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    void Frame(const std::vector<std::string>& keys, int value) {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string& k : keys) {
            sqlite3_bind_text(upsert_, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, 0);
            sqlite3_bind_int(upsert_, 3, value);
            sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
        }
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void StoreFrame(engine::PrefsStore& store, const std::vector<std::string>& keys, int value) {
    for (const std::string& k : keys) store.SetInt(k, value);
    store.Flush();
}

void BM_FrameCommitVsRawSqlite(benchmark::State& state) {
    engine::LogCapture quiet;
    auto storeDir = MakeDir("cd-bench-store"), rawDir = MakeDir("cd-bench-raw");
    const auto keys = Keys();
    engine::PrefsStore store;
    store.Open(storeDir);
    RawSqlite raw(rawDir);
    StoreFrame(store, keys, -1);  // rows exist: every frame is an update, as in play
    raw.Frame(keys, -1);

    using Clock = std::chrono::steady_clock;
    double storeSeconds = 0, rawSeconds = 0;
    int value = 0;
    for (auto _ : state) {
        ++value;
        auto t0 = Clock::now();
        raw.Frame(keys, value);
        auto t1 = Clock::now();
        StoreFrame(store, keys, value);
        auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        double s = std::chrono::duration<double>(t2 - t1).count();
        storeSeconds += s;
        state.SetIterationTime(s);
    }
    state.counters["raw_us"] =
        benchmark::Counter(rawSeconds * 1e6 / static_cast<double>(state.iterations()));
    state.counters["store_us"] =
        benchmark::Counter(storeSeconds * 1e6 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(storeSeconds / rawSeconds);
    store.Close();
    std::filesystem::remove_all(storeDir);
    std::filesystem::remove_all(rawDir);
}

// Another program holding the save's write lock: a child process with an open write
// transaction, until the object goes.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& db) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            sqlite3* h = nullptr;
            char byte = 1;
            if (sqlite3_open(db.c_str(), &h) != SQLITE_OK ||
                sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(3);
            if (write(ready[1], &byte, 1) != 1 || read(release_[0], &byte, 1) < 0) _exit(4);
            _exit(0);
        }
        char byte = 0;
        held_ = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHolder() {
        char byte = 1;
        if (write(release_[1], &byte, 1) != 1) kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool held_ = false;
};

// A frame's save work as the game does it (a few dozen writes, then the frame's commit),
// without and with the write lock held by another process. Same run, same file layout:
// bench/ratios.py BINARY BM_FrameLockHeld/real_time:BM_FrameLockFree/real_time
constexpr int kFrameWrites = 40;

void FrameLoop(benchmark::State& state, bool lockHeld, int retryFirstMs) {
    engine::LogCapture quiet;
    auto dir = MakeDir("cd-bench-lock");
    std::vector<std::string> keys = Keys();
    keys.resize(kFrameWrites);
    engine::PrefsStore::Options options;
    options.retryFirstMs = retryFirstMs;
    options.closeWaitMs = 0;
    {
        engine::PrefsStore store;
        store.Open(dir, options);
        StoreFrame(store, keys, -1);
    }
    {
        std::unique_ptr<LockHolder> holder;
        if (lockHeld) {
            holder = std::make_unique<LockHolder>(dir / "prefs.db");
            if (!holder->held()) state.SkipWithError("the other process could not take the lock");
        }
        engine::PrefsStore store;
        store.Open(dir, options);
        int value = 0;
        for (auto _ : state) StoreFrame(store, keys, ++value);
        state.counters["pending"] = benchmark::Counter(store.HasPendingChanges() ? 1 : 0);
        holder.reset();
        store.Close();
    }
    std::filesystem::remove_all(dir);
}

void BM_FrameLockFree(benchmark::State& state) {
    FrameLoop(state, false, 50);
}
void BM_FrameLockHeld(benchmark::State& state) {
    FrameLoop(state, true, 50);
}
// The worst case: no pause between attempts, every frame asks for the lock again.
void BM_FrameLockHeldRetryEveryFrame(benchmark::State& state) {
    FrameLoop(state, true, 0);
}

BENCHMARK(BM_FrameLockFree)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameLockHeld)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameLockHeldRetryEveryFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The in-memory half alone: what a frame of writes costs before any commit.
void BM_MemoryWritesOnly(benchmark::State& state) {
    engine::PrefsStore store;  // memory-only
    const auto keys = Keys();
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& k : keys) store.SetInt(k, value);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FrameCommitVsRawSqlite)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryWritesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
