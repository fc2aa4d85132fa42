// citydrive-tool handling CAR_ID: drives the catalogue car's own template (as the game spawns it,
// with its factory tuning) on a flat test track, headless, in game time, and prints what a
// player feels: 0-100 km/h, top speed against the design figure, braking from 100, cornering.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "apps/citydrive-tool/ToolCommand.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/EnterExitCar.h"
#include "game/vehicles/Gasoline.h"

#ifndef CD_CONTENT_DIR
#define CD_CONTENT_DIR "data"
#endif

namespace {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

constexpr float kStep = 0.02f;      // one physics step per frame
constexpr float kTile = 100.0f;     // ground boxes of at most 100 m keep wheel rays precise
constexpr float kPadHalf = 300.0f;  // the cornering pad: 600 m square round the origin
constexpr float kStripEnd = 15000.0f;

constexpr const char* kUsage =
    "  handling CAR_ID                 drives the car's own template on a flat test track and\n"
    "                                  prints {\"zeroTo100\": s, \"topSpeed\": km/h,\n"
    "                                  \"designTopSpeed\": km/h, \"brake100To0\": m, \"lateralG\": "
    "g}";

std::filesystem::path ContentRoot() {
    if (const char* env = std::getenv("CITYDRIVE_CONTENT"); env && *env) return env;
    return CD_CONTENT_DIR;
}

void Tile(Vector3 centre) {
    GameObject* go = GameObject::Create("Track");
    go->SetLayer(std::max(0, engine::Layers::Find("Ground")));
    go->transform()->SetPosition(centre);
    go->AddComponent<engine::BoxCollider>()->size = {kTile, 1, kTile};
}

// The pad, then a 100 m wide strip straight on along +Z.
void BuildTrack() {
    for (float x = -kPadHalf + kTile / 2; x < kPadHalf; x += kTile)
        for (float z = -kPadHalf + kTile / 2; z < kPadHalf; z += kTile) Tile({x, -0.5f, z});
    for (float z = kPadHalf + kTile / 2; z < kStripEnd; z += kTile) Tile({0, -0.5f, z});
}

void Tick() {
    engine::World::Get().Tick(kStep);
}

struct TestCar {
    GameObject* go = nullptr;
    engine::VehicleController* controller = nullptr;
    engine::Rigidbody* body = nullptr;

    float speed() const { return controller->speed(); }
    Vector3 position() const { return go->transform()->position(); }
    Vector3 velocity() const { return body->velocity(); }
    void Drive(float throttle, float brake, float steer) {
        controller->SetInputs(throttle, brake, steer);
    }
};

// The car as the game spawns it, with its engine running and the player's controls, at rest.
std::optional<TestCar> Spawn(const game::CarState& entry, Vector3 at, std::string& error) {
    TestCar car;
    car.go = entry.InstantiateGameModel(at, engine::Quaternion::identity());
    if (!car.go) {
        error = "the template of '" + entry.id + "' cannot be instantiated";
        return std::nullopt;
    }
    car.controller = car.go->GetComponent<engine::VehicleController>();
    car.body = car.go->GetComponent<engine::Rigidbody>();
    if (!car.controller || !car.body) {
        error = "the template of '" + entry.id + "' has no VehicleController or Rigidbody";
        return std::nullopt;
    }
    // A parked car holds its handbrake until someone gets in; fuel is not what is measured.
    if (auto* enterExit = car.go->GetComponent<game::EnterExitCar>()) enterExit->SetEnabled(false);
    if (auto* gas = car.go->GetComponentInChildren<game::Gasoline>(true)) gas->SetEnabled(false);
    car.controller->canControl = true;
    car.controller->StartEngine();
    for (int i = 0; i < 50; ++i) {
        car.Drive(0, 1, 0);
        Tick();
    }
    return car;
}

// Keeps the car on the strip's centre line with small steering corrections.
float HoldLine(const TestCar& car) {
    Vector3 forward = car.go->transform()->forward();
    float heading = std::atan2(forward.x, forward.z) * 57.29578f;  // + is to the right
    return std::clamp(-(0.02f * car.position().x + 0.05f * heading), -0.3f, 0.3f);
}

struct StraightLine {
    std::optional<float> zeroTo100, brake100To0;
    float topSpeed = 0;
};

StraightLine RunStraight(TestCar& car) {
    StraightLine out;
    // Full throttle until the speed stops rising (less than 0.2 km/h in 4 s) or the strip ends.
    std::vector<float> history;
    const size_t window = static_cast<size_t>(4.0f / kStep);
    for (int i = 0; i < static_cast<int>(120.0f / kStep); ++i) {
        car.Drive(1, 0, HoldLine(car));
        Tick();
        float v = car.speed();
        out.topSpeed = std::max(out.topSpeed, v);
        if (!out.zeroTo100 && v >= 100.0f) out.zeroTo100 = static_cast<float>(i + 1) * kStep;
        history.push_back(v);
        if (history.size() > window && v - history[history.size() - 1 - window] < 0.2f) break;
        if (car.position().z > kStripEnd - 2000.0f) break;
    }
    // Full brakes: the distance from the moment the car passes 100 km/h to standstill.
    std::optional<Vector3> from;
    Vector3 lastPos = car.position();
    float lastSpeed = car.speed();
    for (int i = 0; i < static_cast<int>(60.0f / kStep); ++i) {
        car.Drive(0, 1, HoldLine(car));
        Tick();
        Vector3 p = car.position();
        float v = car.speed();
        if (!from && lastSpeed > 100.0f && v <= 100.0f)
            from = lastPos + (p - lastPos) * ((lastSpeed - 100.0f) / (lastSpeed - v));
        if (v < 0.5f) {
            if (from) {
                Vector3 d = p - *from;
                out.brake100To0 = std::sqrt(d.x * d.x + d.z * d.z);
            }
            break;
        }
        lastPos = p;
        lastSpeed = v;
    }
    return out;
}

// Full lock on the pad at a held speed: the sideways acceleration it keeps up, in g.
std::optional<float> RunCircle(TestCar& car, float targetKmh) {
    double sum = 0;
    int samples = 0;
    Vector3 lastV = car.velocity();
    const int steps = static_cast<int>(12.0f / kStep), measureFrom = static_cast<int>(8.0f / kStep);
    for (int i = 0; i < steps; ++i) {
        float error = targetKmh - car.speed();
        car.Drive(std::clamp(error * 0.1f, 0.0f, 1.0f), std::clamp(-error * 0.05f, 0.0f, 1.0f), 1);
        Tick();
        Vector3 p = car.position(), v = car.velocity();
        if (std::fabs(p.x) > kPadHalf - 20 || std::fabs(p.z) > kPadHalf - 20) return std::nullopt;
        if (Vector3::Dot(car.go->transform()->up(), Vector3::up()) < 0.7f) return std::nullopt;
        Vector3 flat{v.x, 0, v.z};
        float s = flat.magnitude();
        if (i >= measureFrom && s > 1.0f) {
            Vector3 a = (v - lastV) / kStep;
            Vector3 dir = flat / s;
            Vector3 side{-dir.z, 0, dir.x};
            sum += std::fabs(a.x * side.x + a.z * side.z);
            ++samples;
        }
        lastV = v;
    }
    if (samples == 0) return std::nullopt;
    return static_cast<float>(sum / samples / 9.81);
}

// Rounded to `decimals` places (null for a figure the run could not measure).
json Rounded(std::optional<float> v, int decimals) {
    if (!v) return nullptr;
    const double scale = std::pow(10.0, decimals);
    return std::round(static_cast<double>(*v) * scale) / scale;
}

int RunHandling(const tool::ToolOptions&, const std::vector<std::string>& args) {
    if (args.size() != 1) return tool::Fail("usage: citydrive-tool handling CAR_ID");
    const std::string& id = args[0];
    engine::LogCapture capture(true);
    const std::filesystem::path content = ContentRoot();
    engine::Layers::Load((content / "layers.json").string());
    engine::SceneManager::Get().SetDataRoot(content);
    engine::VehicleSettings::Get().automaticReverse = false;  // braking to a stop stays stopped
    const game::CarState* entry = game::CarSettings::Instance().FindCarById(id);
    if (!entry) {
        std::string known;
        for (const auto& car : game::CarSettings::Instance().cars)
            known += (known.empty() ? "" : ", ") + car.id;
        return tool::Fail("no car '" + id + "' in the catalogue (" +
                          (known.empty() ? "it is empty" : known) + ")");
    }

    auto& world = engine::World::Get();
    world.SetActiveScene(world.CreateScene("Handling Track", -1));
    BuildTrack();
    std::string error;
    auto straight = Spawn(*entry, {0, 0.7f, -kPadHalf + 20}, error);
    if (!straight) return tool::Fail(error);
    const float design = straight->controller->topSpeed();
    StraightLine line = RunStraight(*straight);
    engine::DestroyImmediate(straight->go);

    std::optional<float> lateral;
    for (float target : {40.0f, 60.0f, 80.0f}) {
        auto car = Spawn(*entry, {0, 0.7f, 0}, error);
        if (!car) return tool::Fail(error);
        if (auto g = RunCircle(*car, target); g && (!lateral || *g > *lateral)) lateral = g;
        engine::DestroyImmediate(car->go);
    }
    for (const auto& e : capture.Entries())
        if (e.level >= engine::LogLevel::Warning) std::cerr << "citydrive-tool: " << e.text << "\n";

    json out = {{"zeroTo100", Rounded(line.zeroTo100, 2)},
                {"topSpeed", Rounded(line.topSpeed, 1)},
                {"designTopSpeed", Rounded(design, 1)},
                {"brake100To0", Rounded(line.brake100To0, 1)},
                {"lateralG", Rounded(lateral, 2)}};
    std::cout << out.dump() << "\n";
    engine::World::Reset();
    return 0;
}

}  // namespace

CD_TOOL_COMMAND({"handling", kUsage, RunHandling});
