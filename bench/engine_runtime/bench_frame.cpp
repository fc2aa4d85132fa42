// Frame cost of the runtime's per-frame dispatch, against baselines measured in the same run:
//  - 10,000 active components with a trivial Update through World::Tick, against a plain loop
//    of virtual calls over the same component objects;
//  - 10,000 inactive pooled objects add no measurable per-frame cost (compare the empty-world
//    frame with the frame of a world holding 10,000 inactive objects).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/World.h"

namespace {

constexpr int kCount = 10000;

class Spinner : public engine::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// The baseline: a plain loop of virtual Update calls over the very same component objects.
void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::World::Reset();
    std::vector<engine::Component*> objects;
    for (int i = 0; i < kCount; ++i)
        objects.push_back(engine::GameObject::Create("spinner")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (engine::Component* o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    engine::World::Reset();
}

void BM_WorldFrameActiveComponents(benchmark::State& state) {
    engine::World::Reset();
    for (int i = 0; i < kCount; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    engine::World::Get().Tick(0.0f);
    for (auto _ : state) engine::World::Get().Tick(0.0f);
    engine::World::Reset();
}

void BM_WorldFrameEmpty(benchmark::State& state) {
    engine::World::Reset();
    engine::GameObject::Create("only");
    for (auto _ : state) engine::World::Get().Tick(0.0f);
    engine::World::Reset();
}

void BM_WorldFrameInactivePool(benchmark::State& state) {
    engine::World::Reset();
    engine::GameObject::Create("only");
    for (int i = 0; i < kCount; ++i) {
        auto* go = engine::GameObject::Create("pooled");
        go->AddComponent<Spinner>();
        go->SetActive(false);
    }
    for (auto _ : state) engine::World::Get().Tick(0.0f);
    engine::World::Reset();
}

BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_WorldFrameActiveComponents);
BENCHMARK(BM_WorldFrameEmpty);
BENCHMARK(BM_WorldFrameInactivePool);

}  // namespace

BENCHMARK_MAIN();
