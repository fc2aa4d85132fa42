// The city with many cars, and with many static objects, headless, through the whole frame.
//
// 1. N of the game's own car templates driving (N = 10, 50, 200), the walking player standing
//    by or not, one World::Tick(1/60) per iteration; the baseline is plain Bullet stepping N
//    btRaycastVehicles built from the same chassis and wheels, among the city's static
//    objects, with the same wheel-ray filter, as many fixed steps per frame as the game takes:
//      BM_CityCars/cars:N/walker:W / BM_RawBulletCars/cars:N
// 2. The driving frame with 1x, 4x and 9x the city's static objects (the ground and the
//    blocks repeated on a grid around the city):
//      BM_CityStatics/copies:9 / BM_CityStatics/copies:1   (should be flat)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "bench/game_vehicles/CitySession.h"
#include "bench/game_vehicles/Fleet.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicle/VehicleController.h"
#include "game/citylife/StreetLights.h"
#include "game/citylife/Sun.h"
#include "game/citylife/TrafficController.h"

namespace {

using citybench::CitySession;
using citybench::GameFleet;
using citybench::RawFleet;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFleetThrottle = 0.5f;
constexpr float kCitySize = 458.0f;  // the ground's side: copies sit edge to edge

void Frame() {
    engine::World::Get().Tick(kFrame);
}

// The fixed steps the frames of a 60 fps run take, as the engine's accumulator counts them.
class StepPattern {
public:
    int Next() {
        acc_ += kFrame;
        int n = 0;
        while (acc_ >= kStep) {
            acc_ -= kStep;
            ++n;
        }
        return n;
    }
    static constexpr float kStep = 0.02f;

private:
    float acc_ = 0;
};

// The city with N cars under way; the player standing on foot, or taken out of the scene.
struct FleetCity {
    FleetCity(int cars, bool walker) : session(std::string()) {
        session.LoadCity();
        for (int i = 0; i < 30; ++i) Frame();  // every Start has run
        // N counts every car driving: the city's own traffic stays off (its frame is measured
        // in bench/game_citylife); pedestrians and everything else of the city run as shipped.
        if (auto* traffic = engine::FindFirstObjectOfType<game::TrafficController>())
            traffic->SetPopulated(false);
        if (!walker)
            if (engine::GameObject* player = engine::GameObject::Find("Player"))
                player->SetActive(false);
        fleet = std::make_unique<GameFleet>(cars, kFleetThrottle);
        for (int i = 0; i < 150; ++i) Drive();  // under way
    }
    void Drive() {
        fleet->Drive();
        Frame();
    }
    CitySession session;
    std::unique_ptr<GameFleet> fleet;
};

// Google Benchmark calls a benchmark several times while it settles the iteration count; the
// city with its fleet is built once per argument set, not once per call.
FleetCity& CityFor(int cars, bool walker) {
    static FleetCity* city = nullptr;
    static std::pair<int, bool> key{-1, false};
    if (!city || key != std::make_pair(cars, walker)) {
        citybench::ReleaseKeptSession();  // the previous city, if any
        city = new FleetCity(cars, walker);
        key = {cars, walker};
        citybench::KeepUntilNextSession([] {
            delete city;
            city = nullptr;
        });
    }
    return *city;
}

void BM_CityCars(benchmark::State& state) {
    FleetCity& city = CityFor(static_cast<int>(state.range(0)), state.range(1) != 0);
    double kmh = 0;
    for (auto _ : state) {
        city.Drive();
        kmh += city.fleet->MeanKmh();
    }
    state.counters["kmh"] = kmh / static_cast<double>(state.iterations());
    state.counters["per_car_us"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Every car the frame steps (the fleet and any of the city's own).
    state.counters["vehicles"] =
        static_cast<double>(engine::FindObjectsOfType<engine::VehicleController>().size());
}

void BM_RawBulletCars(benchmark::State& state) {
    // The game's cars lend their settings (and shapes).
    FleetCity& city = CityFor(static_cast<int>(state.range(0)), false);
    RawFleet raw(*city.fleet);
    StepPattern pattern;
    for (int i = 0; i < 150; ++i) raw.Frame(pattern.Next(), StepPattern::kStep);
    double kmh = 0;
    for (auto _ : state) {
        raw.Frame(pattern.Next(), StepPattern::kStep);
        kmh += raw.MeanKmh();
    }
    state.counters["kmh"] = kmh / static_cast<double>(state.iterations());
    state.counters["per_car_us"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The city's static objects repeated on a k x k grid (k*k copies in all, the city one of them).
// Each copy's street lamps follow the sun as the city's own do (the scene binds the sun's
// signal to the original blocks only): by day they are dark, as in the city.
void TileStatics(int copies) {
    int k = copies >= 9 ? 3 : copies >= 4 ? 2 : 1;
    auto& scenes = engine::SceneManager::Get();
    game::Sun* sun = engine::FindFirstObjectOfType<game::Sun>();
    for (const char* root : {"Ground", "Blocks"}) {
        engine::GameObject* original = engine::GameObject::Find(root);
        if (!original) continue;
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) {
                if (i == 0 && j == 0) continue;
                engine::Vector3 at{static_cast<float>(i) * kCitySize, 0,
                                   static_cast<float>(j) * kCitySize};
                engine::GameObject* copy =
                    scenes.Instantiate(*original, at, engine::Quaternion::identity());
                auto* lamps = copy ? copy->GetComponent<game::StreetLightsController>() : nullptr;
                if (!lamps || !sun) continue;
                sun->onLightsStateChanged.AddListener(lamps,
                                                      [lamps](bool on) { lamps->SetLightsOn(on); });
            }
    }
}

// The driving city with its static objects repeated, built once per argument.
struct TiledCity {
    explicit TiledCity(int copies) : session(std::string()) {
        session.LoadCity();
        TileStatics(copies);
        for (int i = 0; i < 30; ++i) Frame();
        session.DriveOff(1.0f, 0.3f);
        for (int i = 0; i < 120; ++i) Frame();
    }
    CitySession session;
};

TiledCity& TiledCityFor(int copies) {
    static TiledCity* city = nullptr;
    static int key = -1;
    if (!city || key != copies) {
        citybench::ReleaseKeptSession();
        city = new TiledCity(copies);
        key = copies;
        citybench::KeepUntilNextSession([] {
            delete city;
            city = nullptr;
        });
    }
    return *city;
}

void BM_CityStatics(benchmark::State& state) {
    CitySession& session = TiledCityFor(static_cast<int>(state.range(0))).session;
    double kmh = 0;
    for (auto _ : state) {
        session.KeepDriving();
        Frame();
        kmh += session.CarSpeedKmh();
    }
    state.counters["kmh"] = kmh / static_cast<double>(state.iterations());
    // Renderers whose visibility is worked out each frame (by day, none of the lamps).
    state.counters["culled"] = static_cast<double>(engine::RenderSystem::Get().trackedCount());
}

}  // namespace

// Per fleet size: the game without and with the walking player, and the baseline between them,
// each city built once.
#define CITY_FLEET(n)                                                                       \
    BENCHMARK(BM_CityCars)                                                                  \
        ->ArgNames({"cars", "walker"})                                                      \
        ->Args({n, 0})                                                                      \
        ->Unit(benchmark::kMicrosecond);                                                    \
    BENCHMARK(BM_RawBulletCars)->ArgNames({"cars"})->Arg(n)->Unit(benchmark::kMicrosecond); \
    BENCHMARK(BM_CityCars)                                                                  \
        ->ArgNames({"cars", "walker"})                                                      \
        ->Args({n, 1})                                                                      \
        ->Unit(benchmark::kMicrosecond)
CITY_FLEET(10);
CITY_FLEET(50);
CITY_FLEET(200);
BENCHMARK(BM_CityStatics)
    ->ArgNames({"copies"})
    ->Arg(1)
    ->Arg(4)
    ->Arg(9)
    ->Unit(benchmark::kMicrosecond);
