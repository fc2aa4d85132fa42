// frontend_probe OUT.png: opens a 1280 × 720 window, draws a small street scene built in code
// (sky, ground, a red car, a lit lamp, lens flares, a green button), clicks the button through
// SDL's event queue and writes the frame to OUT.png. OUT.png.txt gets "name x y" lines: where the
// scene put things on screen (pixels from the top-left, as in the PNG) and "clicks N".
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/frontend/Frontend.h"
#include "engine/frontend/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

namespace {
GameObject* Box(const std::string& name, PrimitiveType type, Vector3 position, Vector3 scale,
                Color color) {
    GameObject* go = CreatePrimitive(type, name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    go->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor(color);
    return go;
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: frontend_probe OUT.png\n";
        return 2;
    }
    const std::string out = argv[1];
    frontend::Frontend fe;
    frontend::FrontendConfig config;
    config.audio = false;
    config.window.vsync = false;
    std::string error;
    if (!fe.Open(config, error)) {
        std::cerr << "frontend_probe: " << error << "\n";
        return 3;
    }
    World::Get().CreateScene("Probe", 0);

    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->gameObject()->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 3, -12});
    camera->transform()->SetEulerAngles({8, 0, 0});
    camera->backgroundColor = {0.4f, 0.6f, 0.9f, 1};

    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->transform()->SetEulerAngles({50, 30, 0});
    RenderSettings::sun = sun;
    RenderSettings::ambientLight = {0.4f, 0.4f, 0.4f, 1};

    Box("Street", PrimitiveType::Plane, {0, 0, 20}, {10, 1, 10}, {0.35f, 0.35f, 0.35f, 1});
    GameObject* car =
        Box("Car", PrimitiveType::Cube, {0, 0.75f, 0}, {2, 1.5f, 4}, {0.9f, 0.1f, 0.1f, 1});
    // A lamp drawn black but glowing: only its emission can make it bright.
    GameObject* lamp = Box("Lamp", PrimitiveType::Sphere, {-4, 1.5f, 0}, {1, 1, 1}, Color::black());
    lamp->GetComponent<MeshRenderer>()->sharedMaterial()->SetColor("_EmissionColor",
                                                                   {1, 0.9f, 0.2f, 1});
    // A street light: its pool of light on the street, beside the car, away from the "street" spot.
    auto* streetLight = GameObject::Create("Street Light")->AddComponent<Light>();
    streetLight->transform()->SetPosition({-5, 1.5f, 12});
    streetLight->range = 6;
    streetLight->intensity = 2;
    streetLight->color = {1, 0.8f, 0.4f, 1};
    // Beyond its layer's cull distance: must not be drawn.
    GameObject* far =
        Box("FarTower", PrimitiveType::Cube, {8, 3, 60}, {4, 6, 4}, {0.1f, 0.9f, 0.1f, 1});
    far->SetLayer(9);
    camera->layerCullDistances[9] = 40;

    // Lens flares against the sky: one glowing red, one behind a dark wall, one dimmed to 0.
    auto flare = [](const char* name, Vector3 at, float brightness) {
        auto* f = GameObject::Create(name)->AddComponent<LensFlare>();
        f->transform()->SetPosition(at);
        f->color = {1, 0.1f, 0.1f, 1};
        f->brightness = brightness;
        return f->gameObject();
    };
    GameObject* glare = flare("Flare", {5, 7, 10}, 1);
    Box("Wall", PrimitiveType::Cube, {-5, 7, 10}, {4, 4, 0.5f}, {0.05f, 0.05f, 0.3f, 1});
    GameObject* hidden = flare("Hidden Flare", {-5, 7, 14}, 1);
    GameObject* dark = flare("Dark Flare", {0, 8, 10}, 0);

    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    GameObject* buttonObject = GameObject::Create("Play", canvasObject->transform());
    auto* rect = buttonObject->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {1100, 100};  // centre, from the bottom-left
    rect->sizeDelta = {240, 100};
    buttonObject->AddComponent<Image>()->color = {0.1f, 0.8f, 0.2f, 1};
    int clicks = 0;
    buttonObject->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });

    for (int frame = 0; frame < 6; ++frame) {
        if (frame == 2) {  // window coordinates: origin top-left
            PushMouse(SDL_MOUSEMOTION, 1100, 720 - 100);
            PushMouse(SDL_MOUSEBUTTONDOWN, 1100, 720 - 100);
        }
        if (frame == 3) PushMouse(SDL_MOUSEBUTTONUP, 1100, 720 - 100);
        fe.PumpEvents();
        World::Get().Tick(1.0f / 60.0f);
    }
    if (!frontend::Screenshot(out, &error)) {
        std::cerr << "frontend_probe: " << error << "\n";
        return 4;
    }
    std::ofstream info(out + ".txt");
    auto put = [&](const char* name, Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        info << name << " " << s.x << " " << (720.0f - s.y) << "\n";
    };
    put("car", car->transform()->position());
    put("lamp", lamp->transform()->position());
    put("far", far->transform()->position());
    put("street", {6, 0, 2});
    put("pool", {-5, 0, 12});
    put("flare", glare->transform()->position());
    put("hiddenFlare", hidden->transform()->position());
    put("darkFlare", dark->transform()->position());
    info << "flares " << fe.stats().scene.flares << "\n";
    info << "button 1100 " << (720 - 100) << "\n";
    info << "clicks " << clicks << "\n";
    info << "drawn " << fe.stats().scene.drawn << "\n";
    World::Reset();
    fe.Close();
    return 0;
}
