// Packing and unpacking a car record, reported as a ratio against copying the same ten floats
// raw (the cheapest possible record), both timed in the same loop so machine speed cancels out.
// The raw copy reads the record's fields straight into the output buffer, which keeps its
// capacity: no heap allocation per record, as none is made per packed record either.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/bitpack/CarRecords.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 256;

const engine::CarRecord kCar{
    {12.5f, -3.25f, 1024.125f}, {0.1f, -0.7f, 0.05f, 0.7f}, {-20, 0.5f, 33.3f}};

double RawCopyBatch(std::vector<uint8_t>& out) {
    const auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
        const engine::CarRecord& r = kCar;
        const std::array<float, 10> values{r.position.x, r.position.y, r.position.z, r.rotation.x,
                                           r.rotation.y, r.rotation.z, r.rotation.w, r.velocity.x,
                                           r.velocity.y, r.velocity.z};
        out.resize(sizeof values);
        std::memcpy(out.data(), values.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PackCarRecordVsRawCopy(benchmark::State& state) {
    const engine::FloatQuantizer q = *engine::FloatQuantizer::Create(-50, 50, 0.002f);
    engine::BitBuffer serializer;
    std::vector<uint8_t> packed, raw;
    double packTime = 0, rawTime = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            engine::PackCarRecord(serializer, kCar, q, packed);
            benchmark::DoNotOptimize(packed.data());
            benchmark::ClobberMemory();
        }
        packTime += std::chrono::duration<double>(Clock::now() - start).count();
        rawTime += RawCopyBatch(raw);
    }
    state.counters["x_raw_copy"] = packTime / rawTime;
    state.counters["bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_PackCarRecordVsRawCopy);

void BM_UnpackCarRecordVsRawCopy(benchmark::State& state) {
    const engine::FloatQuantizer q = *engine::FloatQuantizer::Create(-50, 50, 0.002f);
    engine::BitBuffer serializer;
    std::vector<uint8_t> packed, raw;
    engine::PackCarRecord(serializer, kCar, q, packed);
    double unpackTime = 0, rawTime = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            engine::CarRecord out;
            benchmark::DoNotOptimize(engine::UnpackCarRecord(
                serializer, packed, static_cast<int64_t>(packed.size()), q, out));
            benchmark::DoNotOptimize(out);
        }
        unpackTime += std::chrono::duration<double>(Clock::now() - start).count();
        rawTime += RawCopyBatch(raw);
    }
    state.counters["x_raw_copy"] = unpackTime / rawTime;
}
BENCHMARK(BM_UnpackCarRecordVsRawCopy);

}  // namespace

BENCHMARK_MAIN();
