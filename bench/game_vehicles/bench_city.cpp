// The first city, headless, as the game runs it. Two comparisons, each measured in one run:
//
// 1. A frame while the player drives his car (World::Tick(1/60): every component, the game's
//    systems and the fixed steps the frame allows) against the physics step alone for the same
//    scene (PhysicsWorld::FixedStep, called as many times per frame as the frame calls it):
//      BM_CityFrameDriving / BM_CityPhysicsStepOnly   (bench/ratios.py pairs them)
//      BM_CityFrameVsPhysicsInterleaved               (counter `ratio` = frame / physics)
// 2. Loading scenes/city.json with the navigation mesh built cold (empty cache directory),
//    from a warm cache, and without navigation:
//      BM_CityLoadNavCold / BM_CityLoadNavCached      (bench/ratios.py pairs them; the cached
//                                                      one also reports cold_over_cached)
//      BM_CityLoadNavCached / BM_CityLoadNoNav        (what navigation adds to a cached load)
// A cold build takes seconds, so it runs once per program run: every other benchmark shares
// one warm cache directory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/game_vehicles/CitySession.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/World.h"

namespace {

using citybench::CitySession;
using citybench::TempDir;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kThrottle = 1.0f, kSteer = 0.3f;  // a wide circle: the car stays in the streets

// The navigation cache shared by the whole run; whoever finds it empty fills it (untimed).
TempDir& NavCache() {
    static TempDir dir("city-nav");
    return dir;
}

void Frame() {
    engine::World::Get().Tick(kFrame);
}

int64_t Steps() {
    return engine::PhysicsWorld::Get().stepCount();
}

// The city loaded with its navigation mesh, the player in his car, throttle and steer held,
// already rolling. Records how many fixed steps each frame of a one-second cycle takes.
class DrivingCity {
public:
    DrivingCity() : session_(NavCache().path()) {
        session_.LoadCity();
        for (int i = 0; i < 30; ++i) Frame();  // every Start has run
        session_.DriveOff(kThrottle, kSteer);
        for (int i = 0; i < 120; ++i) Frame();  // under way
        for (int i = 0; i < 60; ++i) {
            int64_t before = Steps();
            session_.KeepDriving();
            Frame();
            stepsPerFrame_.push_back(static_cast<int>(Steps() - before));
        }
    }

    // The fixed steps the frame `i` of the cycle takes.
    int StepsOfFrame(size_t i) const { return stepsPerFrame_[i % stepsPerFrame_.size()]; }
    // Physics alone: the same bodies stepped as that frame steps them.
    void PhysicsOfFrame(size_t i) const {
        auto& physics = engine::PhysicsWorld::Get();
        const float dt = engine::World::Get().time().fixedDeltaTime;
        for (int s = StepsOfFrame(i); s > 0; --s) physics.FixedStep(dt);
    }
    double StepsPerFrame() const {
        double sum = 0;
        for (int n : stepsPerFrame_) sum += n;
        return sum / static_cast<double>(stepsPerFrame_.size());
    }
    float kmh() const { return session_.CarSpeedKmh(); }
    // One measured frame of driving, the car kept under way.
    void Drive() {
        session_.KeepDriving();
        Frame();
        kmhSum_ += session_.CarSpeedKmh();
        ++frames_;
    }
    // Mean speed over the measured frames: proof the car drove while timed.
    double MeanKmh() const { return frames_ ? kmhSum_ / static_cast<double>(frames_) : 0.0; }

private:
    double kmhSum_ = 0;
    int64_t frames_ = 0;
    CitySession session_;
    std::vector<int> stepsPerFrame_;
};

void BM_CityFrameDriving(benchmark::State& state) {
    DrivingCity city;
    for (auto _ : state) city.Drive();
    state.counters["steps_per_frame"] = city.StepsPerFrame();
    state.counters["kmh"] = city.MeanKmh();
}

void BM_CityPhysicsStepOnly(benchmark::State& state) {
    DrivingCity city;
    size_t frame = 0;
    for (auto _ : state) city.PhysicsOfFrame(frame++);
    state.counters["steps_per_frame"] = city.StepsPerFrame();
}

// One frame, then the physics alone stepped as often as that frame stepped it, alternately, so
// both see the same machine load and the same bodies and contacts.
void BM_CityFrameVsPhysicsInterleaved(benchmark::State& state) {
    DrivingCity city;
    Clock::duration frameTime{}, physicsTime{};
    int64_t steps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        int64_t before = Steps();
        city.Drive();
        const int64_t taken = Steps() - before;
        auto t1 = Clock::now();
        auto& physics = engine::PhysicsWorld::Get();
        const float dt = engine::World::Get().time().fixedDeltaTime;
        for (int64_t s = 0; s < taken; ++s) physics.FixedStep(dt);
        auto t2 = Clock::now();
        frameTime += t1 - t0;
        physicsTime += t2 - t1;
        steps += taken;
    }
    state.counters["ratio"] = physicsTime.count() > 0
                                  ? static_cast<double>(frameTime.count()) / physicsTime.count()
                                  : 0.0;
    state.counters["steps_per_frame"] =
        static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["kmh"] = city.MeanKmh();
}

// --- city load

enum class Nav { None, Cold, Cached };

// One load of the city in a fresh session; only the load itself is timed, never the session's
// setup and teardown. Returns its milliseconds.
double LoadOnce(Nav nav, TempDir& cache, benchmark::State& state) {
    state.PauseTiming();
    if (nav == Nav::Cold) cache.Empty();
    double ms = 0;
    {
        CitySession session(nav == Nav::None ? std::string() : cache.path());
        state.ResumeTiming();
        auto t0 = Clock::now();
        session.LoadCity();
        ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.PauseTiming();
        if ((nav != Nav::None) != engine::NavMesh::IsBuilt())
            state.SkipWithError(nav == Nav::None ? "a navigation mesh was built"
                                                 : "no navigation mesh");
        if (nav != Nav::None && std::filesystem::is_empty(cache.path()))
            state.SkipWithError("the navigation cache was not written");
    }
    state.ResumeTiming();
    return ms;
}

double g_coldMs = 0;  // the cold load of this run, for the cached benchmark's counter

// A cold build takes seconds: one iteration already passes the minimum time.
void BM_CityLoadNavCold(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) total += LoadOnce(Nav::Cold, NavCache(), state);
    g_coldMs = total / static_cast<double>(state.iterations());
}

void BM_CityLoadNavCached(benchmark::State& state) {
    if (std::filesystem::is_empty(NavCache().path())) {  // filtered without the cold load
        CitySession warm(NavCache().path());
        warm.LoadCity();
    }
    double total = 0;
    for (auto _ : state) total += LoadOnce(Nav::Cached, NavCache(), state);
    const double cachedMs = total / static_cast<double>(state.iterations());
    if (g_coldMs > 0 && cachedMs > 0) state.counters["cold_over_cached"] = g_coldMs / cachedMs;
}

void BM_CityLoadNoNav(benchmark::State& state) {
    TempDir unused("city-nonav");
    for (auto _ : state) LoadOnce(Nav::None, unused, state);
}

}  // namespace

// Default minimum time: the cold load runs once, the rest about half a second each.
BENCHMARK(BM_CityLoadNavCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityLoadNavCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityLoadNoNav)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFrameDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityPhysicsStepOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityFrameVsPhysicsInterleaved)->Unit(benchmark::kMicrosecond);

// A city kept between the calls of one benchmark is closed before the program's statics go.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    citybench::ReleaseKeptSession();
    benchmark::Shutdown();
    return 0;
}
