// The population around the camera: one cycle (the sensor's pass and the controller's
// retiring pass) against the number of spawn points and the number of live entities.
//
//   BM_PopulationCycle/points:P/entities:E — the camera moved along a loop, then
//     CityLifeCamera::Sense and BaseCityLifeController::UpdateCycle (P = 10^2 ... 10^5 points
//     on a 4 m grid, at most E entities, E = 20, 100, 500). Counter `allocs_per_cycle`.
//   BM_PhysicsOverlap/points:P — the baseline: the physics world's sphere query over the same
//     trigger colliders (what a sensor asking the physics world would pay).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/game_citylife/AllocCounter.h"
#include "bench/game_vehicles/CitySession.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/World.h"
#include "game/citylife/BaseCityLifeController.h"
#include "game/citylife/CityLifeCamera.h"
#include "game/citylife/LifePointIndex.h"

namespace {

constexpr int kLayer = 15;
constexpr float kSpacing = 4.0f;

struct PopulationWorld {
    PopulationWorld(int points, int entities) {
        engine::World::Reset();
        game::LifePointIndex::Get().Clear();
        engine::World::Get().SetActiveScene(engine::World::Get().CreateScene("Bench", 0));
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(points))));
        half = side * kSpacing * 0.5f;
        for (int i = 0; i < points; ++i) {
            auto* go = engine::GameObject::Create("Point");
            go->SetLayer(kLayer);
            go->transform()->SetPosition(
                {(i % side) * kSpacing - half, 0, (i / side) * kSpacing - half});
            auto* sphere = go->AddComponent<engine::SphereCollider>();
            sphere->radius = 0.1f;
            sphere->isTrigger = true;
            game::LifePointIndex::Get().Add(sphere);
        }
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        proto = engine::GameObject::Create("Walker");
        proto->SetActive(false);
        auto* host = engine::GameObject::Create("Walkers");
        host->SetActive(false);
        controller = host->AddComponent<game::BaseCityLifeController>();
        controller->maxEntitysAroundCamera = entities;
        controller->mask.value = 1 << kLayer;
        host->SetActive(true);
        controller->entityPools.clear();
        controller->entityPools.emplace_back(*proto);
        controller->FollowActiveCamera();
        // Warm up: a few laps, so every list and pool has its working size.
        for (int i = 0; i < 200; ++i) Cycle();
    }
    ~PopulationWorld() {
        engine::World::Reset();
        game::LifePointIndex::Get().Clear();
    }
    // The camera walks a loop round the middle of the points, a 24th of it a cycle.
    void MoveCamera() {
        step = (step + 1) % 24;
        const float a = static_cast<float>(step) / 24.0f * 6.2831853f;
        const float r = std::min(half * 0.6f, 115.0f);
        camera->transform()->SetPosition({std::cos(a) * r, 1.6f, std::sin(a) * r});
        camera->transform()->SetEulerAngles({0, -a * 57.29578f, 0});
    }
    void Cycle() {
        MoveCamera();
        controller->lifeCamera->Sense();
        controller->UpdateCycle();
    }

    float half = 0;
    int step = 0;
    engine::Camera* camera = nullptr;
    engine::GameObject* proto = nullptr;
    game::BaseCityLifeController* controller = nullptr;
};

std::unique_ptr<PopulationWorld>& Held() {
    static std::unique_ptr<PopulationWorld> world;
    return world;
}

PopulationWorld& WorldFor(int points, int entities) {
    static std::pair<int, int> key{-1, -1};
    if (!Held() || key != std::make_pair(points, entities)) {
        Held().reset();
        Held() = std::make_unique<PopulationWorld>(points, entities);
        key = {points, entities};
    }
    return *Held();
}

void BM_PopulationCycle(benchmark::State& state) {
    PopulationWorld& w =
        WorldFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const uint64_t before = citylifebench::Allocations();
    double live = 0;
    for (auto _ : state) {
        w.Cycle();
        live += w.controller->EntitysAroundCamera();
    }
    state.counters["allocs_per_cycle"] =
        static_cast<double>(citylifebench::Allocations() - before) /
        static_cast<double>(state.iterations());
    state.counters["entities"] = live / static_cast<double>(state.iterations());
}

void BM_PhysicsOverlap(benchmark::State& state) {
    PopulationWorld& w = WorldFor(static_cast<int>(state.range(0)), 20);
    for (auto _ : state) {
        w.MoveCamera();
        auto found = engine::Physics::OverlapSphere(w.controller->lifeCamera->SphereCentre(),
                                                    w.controller->radius, 1u << kLayer,
                                                    engine::QueryTriggerInteraction::Collide);
        benchmark::DoNotOptimize(found.data());
    }
}

}  // namespace

BENCHMARK(BM_PopulationCycle)
    ->ArgNames({"points", "entities"})
    ->Args({100, 20})
    ->Args({1000, 20})
    ->Args({10000, 20})
    ->Args({100000, 20})
    ->Args({10000, 100})
    ->Args({10000, 500})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsOverlap)
    ->ArgNames({"points"})
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
// Worlds kept between the calls of one benchmark are closed before the program's statics go.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    Held().reset();
    citybench::ReleaseKeptSession();
    benchmark::Shutdown();
    return 0;
}
