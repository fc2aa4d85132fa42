// 1,000 masked ray casts per frame against a small city of boxes (30 x 30 blocks on layers
// "Building" and "Traffic", a ground plane), against raw Bullet rayTest calls for the very same
// rays in the same world. Compare with:
//   bench/ratios.py bench_engine_physics BM_PhysicsRaycastMasked:BM_RawBulletRayTest
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/World.h"

namespace {

using namespace engine;

// Times closest-hit queries through the engine's physics layer and straight through Bullet. Each
// benchmark calls BuildCity, which resets the world, fills it and returns a fixed list of rays, so
// both work on equal scenes whatever order they run in. Only the casting loop is timed, and the
// world is reset again at the end.
constexpr int kRays = 1000;

struct Ray {
    Vector3 origin, direction;
};

std::vector<Ray> BuildCity() {
    World::Reset();
    Layers::Load(std::string(CD_SOURCE_DIR) + "/data/layers.json");
    int building = LayerMask::NameToLayer("Building");
    int traffic = LayerMask::NameToLayer("Traffic");
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
    for (int x = 0; x < 30; ++x)
        for (int z = 0; z < 30; ++z) {
            GameObject* block = GameObject::Create("Block");
            block->SetLayer((x + z) % 4 == 0 ? traffic : building);
            float h = 4.0f + static_cast<float>((x * 7 + z * 3) % 20);
            // The centre sits at half the height, so each block stands on y = 0, the top of the
            // ground box. For x = 1, z = 3 the height is 4 + 16 = 20 and the centre is at y = 10.
            block->transform()->SetPosition({x * 12.0f - 180, h * 0.5f, z * 12.0f - 180});
            block->AddComponent<BoxCollider>()->size = {8, h, 8};
        }
    std::vector<Ray> rays;
    uint32_t s = 12345;
    auto next = [&s] {
        // The fixed seed and the defined wrap of unsigned arithmetic give the same rays on every
        // call. Dropping 8 bits leaves 24, which a float holds exactly, so the result is at least
        // 0 and below 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kRays; ++i) {
        Vector3 o{next() * 360 - 180, 1 + next() * 10, next() * 360 - 180};
        Vector3 d{next() * 2 - 1, -next() * 0.3f, next() * 2 - 1};
        rays.push_back({o, d.normalized()});
    }
    PhysicsWorld::Get().Sync();
    return rays;
}

void BM_PhysicsRaycastMasked(benchmark::State& state) {
    std::vector<Ray> rays = BuildCity();
    // Traffic is left out, so the blocks where (x + z) % 4 is 0 are filtered, while the raw test
    // can hit them.
    uint32_t mask = LayerMask::GetMask("Building", "Default");
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays)
            if (Physics::Raycast(r.origin, r.direction, 80.0f, mask,
                                 QueryTriggerInteraction::Ignore))
                ++hits;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays"] = kRays;
    World::Reset();
}

// Baseline: Bullet's own closest-hit ray test over the same world and rays, without masks.
void BM_RawBulletRayTest(benchmark::State& state) {
    std::vector<Ray> rays = BuildCity();
    btDiscreteDynamicsWorld* world = PhysicsWorld::Get().bulletWorld();
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            // Bullet takes an end point, not a length; the direction is normalized, so this
            // matches the 80 unit reach of the masked cast.
            Vector3 e = r.origin + r.direction * 80.0f;
            btVector3 to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world->rayTest(from, to, cb);
            if (cb.hasHit()) ++hits;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays"] = kRays;
    World::Reset();
}

}  // namespace

BENCHMARK(BM_RawBulletRayTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRaycastMasked)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
