/*
 * Sets up a repeatable run of the game's city for benchmarks and puts the shared state back
 * afterwards. The constructor resets the engine's globals and finds the city in the build list;
 * LoadCity then loads it, DriveOff seats the player and holds the inputs, and KeepDriving, called
 * once per frame, puts a stuck car back. A benchmark may keep a session alive between calls by
 * registering a release function, which the next session runs first. Setup errors end the program.
 */
#include "bench/game_vehicles/CitySession.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSceneHook.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEvents.h"
#include "game/vehicles/CarState.h"
#include "game/vehicles/GameController.h"

namespace citybench {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::cerr << "bench_game_city: " << what << "\n";
    std::exit(1);
}

std::function<void()>& KeptRelease() {
    static std::function<void()> release;
    return release;
}

}  // namespace

void KeepUntilNextSession(std::function<void()> release) {
    // Overwrites an earlier release function without running it, so call ReleaseKeptSession before
    // keeping something new.
    KeptRelease() = std::move(release);
}

void ReleaseKeptSession() {
    // The function is moved out and the slot cleared before the call, so a release that comes back
    // here finds nothing and cannot run twice.
    if (auto release = std::move(KeptRelease())) {
        KeptRelease() = nullptr;
        release();
    }
}

CitySession::CitySession(const std::string& navCacheDir) {
    // Has to come first: closing a kept session resets the world and clock, which would undo the
    // setup below.
    ReleaseKeptSession();  // one session at a time
    engine::PlayerPrefs::Close();
    engine::World::Reset();
    engine::VehicleSettings::Reset();
    game::CarSettings::SetInstance(nullptr);
    game::GameTimer::ResetCache();
    engine::Clock::SetFixed(engine::Clock::FromDate(2024, 5, 1, 12));
    engine::Random::InitState(1);  // as a headless game run: every session repeats
    LoadLayers();

    auto& scenes = engine::SceneManager::Get();
    scenes.SetDataRoot(CD_SOURCE_DIR "/data");
    std::string error;
    if (!scenes.LoadBuildList("build.json", &error)) Fail("cannot read the build list: " + error);
    const auto& list = scenes.buildList().scenes();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == "scenes/city.json") cityIndex_ = static_cast<int>(i);
    if (cityIndex_ < 0) Fail("scenes/city.json is not in the build list");
    // An empty directory name means no navigation hook is installed.
    if (!navCacheDir.empty()) engine::NavSceneHook::Install(navCacheDir);
}

CitySession::~CitySession() {
    engine::World::Reset();
    engine::NavMesh::Clear();
    game::CarSettings::SetInstance(nullptr);
    game::GameTimer::ResetCache();
    engine::Clock::UseRealClock();
    UnloadLayers();
    engine::PlayerPrefs::Close();
}

engine::Scene* CitySession::LoadCity() {
    std::string error;
    engine::Scene* city =
        engine::SceneManager::Get().LoadScene(cityIndex_, engine::LoadSceneMode::Single, &error);
    if (!city) Fail("cannot load the city: " + error);
    engine::World::Get().MarkLevelLoaded();
    return city;
}

void CitySession::DriveOff(float throttle, float steer) {
    game::GameController* gc = game::GameController::Instance();
    if (!gc || !gc->CurrentCar.enterExit)
        Fail("the city has no game controller with a current car");
    game::GlobalEvents::OnPlayerInCarStateChanged(true, gc->CurrentCar.enterExit.Get());
    // The flag is checked right after the event, so the handlers must have seated the player by
    // the time the call returns.
    if (!gc->IsPlayerInCar) Fail("the player did not get into his car");
    engine::Input::InjectAxis("throttle", throttle);
    engine::Input::InjectAxis("steer", steer);
    engine::Transform* car = gc->CurrentCar.controller->transform();
    // KeepDriving returns the car to this pose.
    startPosition_ = car->position();
    startRotation_ = car->rotation();
    frames_ = 0;
}

void CitySession::KeepDriving() {
    // Looks only at every 30th frame from the 120th on: 120, 150, 180 and so on.
    if (++frames_ % 30 != 0 || frames_ < 120) return;  // let it pick up speed first
    game::GameController* gc = game::GameController::Instance();
    engine::VehicleController* car = gc ? gc->CurrentCar.controller.Get() : nullptr;
    if (!car) return;
    engine::Transform* t = car->transform();
    // A car faster than 3 km/h and above -5 m is left alone; one that is stuck or has fallen off
    // goes back to the start.
    if (car->speed() > 3.0f && t->position().y > -5.0f) return;
    t->SetPositionAndRotation(startPosition_, startRotation_);
    if (auto* rb = car->GetComponent<engine::Rigidbody>()) {
        // Without this the car would carry its old motion into the starting pose.
        rb->SetVelocity(engine::Vector3::zero());
        rb->SetAngularVelocity(engine::Vector3::zero());
    }
    // Gives the car another 120 frames to gain speed before the next check.
    frames_ = 0;
}

float CitySession::CarSpeedKmh() const {
    game::GameController* gc = game::GameController::Instance();
    return gc && gc->CurrentCar.controller ? gc->CurrentCar.controller->speed() : 0.0f;
}

TempDir::TempDir(const std::string& tag) {
    std::random_device seed;
    // The random suffix keeps runs with the same tag in separate directories.
    path_ = (std::filesystem::temp_directory_path() /
             ("cd-bench-" + tag + "-" + std::to_string(seed())))
                .string();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor needs.
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::Empty() {
    // Removes the contents but keeps the directory itself.
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        std::filesystem::remove_all(entry.path());
}

}  // namespace citybench
