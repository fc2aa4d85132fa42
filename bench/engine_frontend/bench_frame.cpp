// Frames of a city-sized scene (2,000 boxes on a street grid, a few lamps, a HUD) at 1280 × 720:
// the simulation alone (the baseline) against the simulation plus drawing. Needs a display; run
// it through bench/frontend-fps.sh, which starts one under xvfb-run.
//
// Counters: fps (whole frames a second), draw_share (fraction of a frame spent drawing and
// presenting), sim_share (the rest).
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>

#include "engine/frontend/Frontend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Spins the camera slowly so every frame sees a different part of the city.
class Orbit : public Component {
public:
    void Update() override {
        angle_ += 0.5f;
        transform()->SetEulerAngles({12, angle_, 0});
    }

private:
    float angle_ = 0;
};

void BuildCity() {
    World::Reset();
    RenderSettings::Reset();
    World::Get().CreateScene("City", 0);
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->gameObject()->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 12, 0});
    camera->farClipPlane = 600;
    camera->gameObject()->AddComponent<Orbit>();
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->transform()->SetEulerAngles({45, 30, 0});
    RenderSettings::sun = sun;
    RenderSettings::fog = true;

    GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->transform()->SetLocalScale({60, 1, 60});
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        int gx = i % 45 - 22, gz = i / 45 - 22;
        GameObject* b = CreatePrimitive(PrimitiveType::Cube, "Building");
        float h = Random::Range(4.0f, 30.0f);
        b->transform()->SetPosition({gx * 12.0f, h * 0.5f, gz * 12.0f});
        b->transform()->SetLocalScale({8, h, 8});
        b->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(
            {Random::Range(0.3f, 0.9f), Random::Range(0.3f, 0.9f), Random::Range(0.3f, 0.9f), 1});
    }
    for (int i = 0; i < 16; ++i) {
        auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
        lamp->transform()->SetPosition({(i % 4) * 30.0f - 45, 6, (i / 4) * 30.0f - 45});
        lamp->range = 25;
    }
    auto* canvas = GameObject::Create("HUD")->AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("Label", canvas->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->anchoredPosition = {200, -60.0f - i * 70.0f};
        rect->sizeDelta = {360, 60};
        go->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
        auto* label = GameObject::Create("Text", go->transform())->AddComponent<Text>();
        label->text = "Speed 88 km/h";
        label->fontSize = 36;
    }
}

frontend::Frontend* gFrontend = nullptr;

void RunFrames(benchmark::State& state, bool draw) {
    BuildCity();
    if (draw) gFrontend->PumpEvents();
    for (int i = 0; i < 3; ++i) World::Get().Tick(kFrame);  // installs the systems
    gFrontend->ResetStats();
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (draw) gFrontend->PumpEvents();
        World::Get().Tick(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / seconds;
    if (draw) {
        double drawShare = gFrontend->stats().drawSeconds / seconds;
        state.counters["draw_share"] = drawShare;
        state.counters["sim_share"] = 1 - drawShare;
        state.counters["drawn"] = gFrontend->stats().scene.drawn;
    }
    World::Get().RemoveSystem(gFrontend);
    World::Reset();
}

void BM_SimulateOnly(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_SimulateAndDraw(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_SimulateOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
// One whole turn of the camera, so every run draws the same views.
BENCHMARK(BM_SimulateAndDraw)->Unit(benchmark::kMillisecond)->Iterations(720)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    frontend::Frontend fe;
    frontend::FrontendConfig config;
    config.audio = false;
    config.window.vsync = false;  // measure, do not wait for the display
    std::string error;
    if (!fe.Open(config, error)) {
        std::cerr << "bench_engine_frontend: " << error
                  << " (run it through bench/frontend-fps.sh)\n";
        return 2;
    }
    gFrontend = &fe;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gFrontend = nullptr;
    fe.Close();
    return 0;
}
