// Navigation-mesh build for a city-sized scene (a 10×10 grid of 30 m blocks on a 500 m ground
// with drivable streets between them), cold against loading the same mesh from the cache. The
// cache benchmark reports cold_over_cache: how many times faster a cached scene load is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/runtime/World.h"

namespace {

using namespace engine;

double g_coldMs = 0;

Scene& City() {
    World::Reset();
    Scene* scene = World::Get().CreateScene("city", 0);
    World::Get().SetActiveScene(scene);
    auto add = [](const char* name, NavMeshSource::Shape shape, Vector3 pos, Vector3 size, NavArea area) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<NavMeshSource>();
        s->shape = shape;
        s->size = size;
        s->area = area;
    };
    add("Ground", NavMeshSource::Shape::Plane, {0, 0, 0}, {500, 0, 500}, NavArea::Drivable);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            Vector3 c{-225.0f + i * 50.0f, 0, -225.0f + j * 50.0f};
            add("Pavement", NavMeshSource::Shape::Box, c + Vector3{0, 0.1f, 0}, {36, 0.2f, 36},
                NavArea::Walkable);
            add("Building", NavMeshSource::Shape::Box, c + Vector3{0, 10, 0}, {30, 20, 30},
                NavArea::NotWalkable);
        }
    return *scene;
}

std::string CacheDir() {
    return (std::filesystem::temp_directory_path() / "cd-bench-navmesh").string();
}

void BM_BuildCold(benchmark::State& state) {
    Scene& scene = City();
    const auto input = NavMesh::CollectInput(scene);
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(CacheDir());
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        auto stats = NavMesh::Build(input, CacheDir());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        if (!stats.ok || stats.fromCache) state.SkipWithError("cold build failed");
        state.counters["polygons"] = stats.polygons;
        state.counters["triangles"] = stats.inputTriangles;
    }
    g_coldMs = runs ? total / runs : 0;
    NavMesh::Clear();
    World::Reset();
}

void BM_BuildFromCache(benchmark::State& state) {
    Scene& scene = City();
    const auto input = NavMesh::CollectInput(scene);
    NavMesh::Build(input, CacheDir());  // fill the cache
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto stats = NavMesh::Build(input, CacheDir());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        if (!stats.ok || !stats.fromCache) state.SkipWithError("cache was not used");
    }
    const double cacheMs = runs ? total / runs : 0;
    if (g_coldMs > 0 && cacheMs > 0) state.counters["cold_over_cache"] = g_coldMs / cacheMs;
    NavMesh::Clear();
    World::Reset();
    std::filesystem::remove_all(CacheDir());
}

}  // namespace

BENCHMARK(BM_BuildCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildFromCache)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
