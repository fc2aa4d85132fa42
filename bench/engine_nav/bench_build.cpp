// Navigation-mesh builds of cities of 1×, 4× and 9× the area of the first city (6×6, 12×12 and
// 18×18 blocks of 60 m with 14 m streets: ground tiles, raised pavements and four buildings a
// block, as the city generator lays them out), cold and from the cache.
//
// Counters: `ms_per_km2` (cold build time per square kilometre), `peak_MB` and `peak_MB_per_km2`
// (the peak resident memory the build added, measured in a fresh process of this program so
// each size starts from the same state), and `polygons`/`tiles`. BM_Scaling reports the 9× figures
// over the 1× ones per square kilometre: linear growth reads 1.0.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/runtime/World.h"

namespace {

using namespace engine;

constexpr float kBlock = 60, kStreet = 14;

float Side(int blocks) {
    return blocks * (kBlock + kStreet) + kStreet;
}
double AreaKm2(int blocks) {
    return Side(blocks) * Side(blocks) / 1e6;
}

NavMeshBuildInput CityInput(int blocks) {
    World::Reset();
    Scene* scene = World::Get().CreateScene("city", 0);
    World::Get().SetActiveScene(scene);
    auto add = [](NavMeshSource::Shape shape, Vector3 pos, Vector3 size, NavArea area) {
        auto* go = GameObject::Create("Source");
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<NavMeshSource>();
        s->shape = shape;
        s->size = size;
        s->area = area;
    };
    const float side = Side(blocks);
    const int groundTiles = static_cast<int>(std::ceil(side / 100));
    const float groundTile = side / groundTiles;
    for (int i = 0; i < groundTiles; ++i)
        for (int j = 0; j < groundTiles; ++j)
            add(NavMeshSource::Shape::Box,
                {(i + 0.5f) * groundTile, -0.5f, (j + 0.5f) * groundTile},
                {groundTile, 1, groundTile}, NavArea::Drivable);
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            const float x = kStreet + i * (kBlock + kStreet) + kBlock / 2;
            const float z = kStreet + j * (kBlock + kStreet) + kBlock / 2;
            add(NavMeshSource::Shape::Box, {x, 0.1f, z}, {kBlock, 0.2f, kBlock}, NavArea::Walkable);
            for (int b = 0; b < 4; ++b) {
                const float bx = x + ((b & 1) ? 13.0f : -13.0f),
                            bz = z + ((b & 2) ? 13.0f : -13.0f);
                const float h = 10.0f + static_cast<float>((i * 7 + j * 3 + b) % 5) * 6.0f;
                add(NavMeshSource::Shape::Box, {bx, 0.2f + h / 2, bz}, {22, h, 22},
                    NavArea::NotWalkable);
            }
        }
    NavMeshBuildInput input = NavMesh::CollectInput(*scene);
    World::Reset();
    return input;
}

std::string CacheDir(int blocks) {
    return (std::filesystem::temp_directory_path() / ("cd-bench-navmesh-" + std::to_string(blocks)))
        .string();
}

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return 0;
}

// Run as `bench_engine_nav --nav-peak=BLOCKS`: one cold build in a fresh process, printing the
// resident memory it added at its peak (kB).
int MeasurePeakInThisProcess(int blocks) {
    const auto input = CityInput(blocks);
    const long before = StatusKb("VmRSS:");
    const auto stats = NavMesh::Build(input, "");
    std::printf("%ld\n", stats.ok ? StatusKb("VmHWM:") - before : -1);
    return stats.ok ? 0 : 1;
}

// The memory one cold build adds at its peak, in MB, measured in a fresh copy of this program
// so that no earlier build's heap is reused.
double PeakBuildMb(int blocks) {
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() +
                                " --nav-peak=" + std::to_string(blocks);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    long kb = -1;
    if (std::fscanf(pipe, "%ld", &kb) != 1) kb = -1;
    pclose(pipe);
    return kb / 1024.0;
}

struct Figures {
    double msPerKm2 = 0, peakMbPerKm2 = 0;
};
std::map<int, Figures> g_figures;

const int kScales[] = {1, 4, 9};
int Blocks(int scale) {
    return scale == 1 ? 6 : scale == 4 ? 12 : 18;
}

void BM_BuildCold(benchmark::State& state) {
    const int blocks = Blocks(static_cast<int>(state.range(0)));
    const auto input = CityInput(blocks);
    double total = 0;
    int runs = 0;
    NavMeshBuildStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(CacheDir(blocks));
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        stats = NavMesh::Build(input, CacheDir(blocks));
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        ++runs;
        if (!stats.ok || stats.fromCache)
            state.SkipWithError(("cold build failed: " + stats.error).c_str());
    }
    NavMesh::Clear();
    const double area = AreaKm2(blocks), peak = PeakBuildMb(blocks);
    Figures& f = g_figures[static_cast<int>(state.range(0))];
    f.msPerKm2 = runs ? total / runs / area : 0;
    f.peakMbPerKm2 = peak / area;
    state.counters["km2"] = area;
    state.counters["ms_per_km2"] = f.msPerKm2;
    state.counters["peak_MB"] = peak;
    state.counters["peak_MB_per_km2"] = f.peakMbPerKm2;
    state.counters["polygons"] = stats.polygons;
    state.counters["tiles"] = stats.tiles;
}

void BM_BuildFromCache(benchmark::State& state) {
    const int blocks = Blocks(static_cast<int>(state.range(0)));
    const auto input = CityInput(blocks);
    NavMesh::Build(input, CacheDir(blocks));  // fill the cache
    for (auto _ : state) {
        auto stats = NavMesh::Build(input, CacheDir(blocks));
        if (!stats.ok || !stats.fromCache) state.SkipWithError("cache was not used");
    }
    NavMesh::Clear();
    std::filesystem::remove_all(CacheDir(blocks));
}

// 9× over 1× per square kilometre (after the builds above have run).
void BM_Scaling(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_figures.size());
    const Figures& one = g_figures[1];
    const Figures& nine = g_figures[9];
    if (one.msPerKm2 > 0) state.counters["time_per_km2_9x_over_1x"] = nine.msPerKm2 / one.msPerKm2;
    if (one.peakMbPerKm2 > 0)
        state.counters["peak_per_km2_9x_over_1x"] = nine.peakMbPerKm2 / one.peakMbPerKm2;
}

}  // namespace

BENCHMARK(BM_BuildCold)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(4)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_BuildFromCache)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(4)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Scaling)->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], "--nav-peak=", 11) == 0)
        return MeasurePeakInThisProcess(std::atoi(argv[1] + 11));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
