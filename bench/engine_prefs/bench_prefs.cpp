// A frame of 1,000 preference writes plus its commit, against the floor under it: raw SQLite
// prepared upserts of the same rows in one transaction, on an identical file. Both run
// interleaved in one benchmark so the "ratio" counter compares like with like on this machine
// in this run (target: at most 1.5).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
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
