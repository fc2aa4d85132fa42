// A frame of the city with N traffic cars driving their lanes (N = 20, 100, 500), against plain
// Bullet stepping the same bodies.
//
//   BM_TrafficFrame/cars:N — one World::Tick(1/60) of the city (walking player and the city's
//     own population taken out) with N of the game's cars, each driven by a TrafficCar through
//     its VehicleDriver from the nearest road point on. Counters `kmh`, `allocs_per_frame`.
//   BM_RawBulletTraffic/cars:N — the baseline of bench/game_vehicles: a plain Bullet world with
//     the city's static objects and one btRaycastVehicle per car, as many fixed steps per frame
//     as the game takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/game_citylife/AllocCounter.h"
#include "bench/game_vehicles/CitySession.h"
#include "bench/game_vehicles/Fleet.h"
#include "engine/runtime/World.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/TrafficCar.h"
#include "game/citylife/TrafficController.h"
#include "game/citylife/TrafficRoadPoint.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;

void Frame() {
    engine::World::Get().Tick(kFrame);
}

game::TrafficRoadPoint* Nearest(const std::vector<game::TrafficRoadPoint*>& points,
                                engine::Vector3 at) {
    game::TrafficRoadPoint* best = nullptr;
    float bestD = 0;
    for (auto* p : points) {
        float d = (p->transform()->position() - at).sqrMagnitude();
        if (!best || d < bestD) {
            best = p;
            bestD = d;
        }
    }
    return best;
}

struct TrafficCity {
    explicit TrafficCity(int cars) : session(std::string()) {
        session.LoadCity();
        for (int i = 0; i < 30; ++i) Frame();
        if (auto* c = engine::FindFirstObjectOfType<game::TrafficController>())
            c->SetPopulated(false);  // exactly N cars, the measured ones
        if (engine::GameObject* player = engine::GameObject::Find("Player"))
            player->SetActive(false);
        fleet = std::make_unique<citybench::GameFleet>(cars, 0.0f);
        auto points = engine::FindObjectsOfType<game::TrafficRoadPoint>();
        for (size_t i = 0; i < fleet->size(); ++i) {
            engine::VehicleController* car = fleet->car(i);
            car->canControl = true;
            auto* traffic = car->gameObject()->AddComponent<game::TrafficCar>();
            traffic->maxCarSpeed = 8;
            traffic->updateDestinationDistance = 4;
            traffic->rayWidth = 14;
            traffic->collisionMask.value = ~0;
            traffic->CurrentRoadPoint.Reset(Nearest(points, car->transform()->position()));
        }
        for (int i = 0; i < 300; ++i) Drive();  // under way
    }
    // A frame; the seat counts as taken, as for the fleet of bench/game_vehicles.
    void Drive() {
        for (size_t i = 0; i < fleet->size(); ++i) fleet->car(i)->canControl = true;
        Frame();
    }
    float MeanKmh() const { return fleet->MeanKmh(); }
    citybench::CitySession session;
    std::unique_ptr<citybench::GameFleet> fleet;
};

TrafficCity& CityFor(int cars) {
    static TrafficCity* city = nullptr;
    static int key = -1;
    if (!city || key != cars) {
        citybench::ReleaseKeptSession();
        city = new TrafficCity(cars);
        key = cars;
        citybench::KeepUntilNextSession([] {
            delete city;
            city = nullptr;
        });
    }
    return *city;
}

void BM_TrafficFrame(benchmark::State& state) {
    TrafficCity& city = CityFor(static_cast<int>(state.range(0)));
    double kmh = 0;
    // CD_ALLOC_TRACE=N: the call stacks of N frames' allocations go to stderr (1 for any other
    // value), to find what allocates now and then rather than every frame.
    if (const char* trace = std::getenv("CD_ALLOC_TRACE")) {
        const int frames = std::max(1, std::atoi(trace));
        citylifebench::StartTrace();
        for (int k = 0; k < frames; ++k) city.Drive();
        citylifebench::StopTrace();
    }
    const uint64_t before = citylifebench::Allocations();
    for (auto _ : state) {
        city.Drive();
        kmh += city.MeanKmh();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(citylifebench::Allocations() - before) /
        static_cast<double>(state.iterations());
    state.counters["kmh"] = kmh / static_cast<double>(state.iterations());
}

void BM_RawBulletTraffic(benchmark::State& state) {
    TrafficCity& city = CityFor(static_cast<int>(state.range(0)));
    citybench::RawFleet raw(*city.fleet);
    float acc = 0;
    auto steps = [&] {
        acc += kFrame;
        int n = 0;
        while (acc >= kStep) {
            acc -= kStep;
            ++n;
        }
        return n;
    };
    for (int i = 0; i < 150; ++i) raw.Frame(steps(), kStep);
    for (auto _ : state) raw.Frame(steps(), kStep);
    state.counters["kmh"] = raw.MeanKmh();
}

}  // namespace

BENCHMARK(BM_TrafficFrame)
    ->ArgNames({"cars"})
    ->Arg(20)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletTraffic)
    ->ArgNames({"cars"})
    ->Arg(20)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);
