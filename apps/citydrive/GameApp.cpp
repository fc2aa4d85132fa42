/*
 * Brings the game up in a fixed order, runs it frame by frame and takes it down again. Start seeds
 * the random numbers, locks the data directory, opens the preferences, reads the build list,
 * installs the hooks and loads the first scene. An unusable directory, build list or scene ends it
 * with a printed reason, while a problem with the preferences is reported and start-up goes on.
 * Frame, the clock and the quit request all go through the shared World, which Shutdown resets.
 */
#include "apps/citydrive/GameApp.h"

#ifdef CD_HAVE_GAME
#include "apps/citydrive/GameHooks.h"
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "apps/citydrive/AnalyticsHooks.h"
#include "apps/citydrive/SaveProblemNotice.h"
#include "apps/citydrive/StopSignal.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavSceneHook.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"

#ifdef CD_HAVE_MONETIZATION
#include "game/monetization/AdsSettings.h"
#include "game/monetization/EconomyHooks.h"
#endif

#ifndef CD_CONTENT_DIR
#define CD_CONTENT_DIR "data"
#endif

namespace app {
namespace {

// Build index of a scene named like its file ("city", "City"), in any letter case; -1 if none.
int SceneIndexByName(const engine::BuildList& list, const std::string& name) {
    // std::tolower is undefined for negative values other than EOF, so each character goes in as
    // unsigned char.
    auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return t;
    };
    // stem() drops the folder and the extension, so "scenes/City.json" answers to "city". The
    // first match wins.
    for (int i = 0; i < list.count(); ++i)
        if (lower(std::filesystem::path(list.FileOf(i)).stem().string()) == lower(name)) return i;
    return -1;
}

}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    Shutdown();
}

std::filesystem::path GameApp::ContentRoot(const Options& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("CITYDRIVE_CONTENT"); env && *env) return env;
    return CD_CONTENT_DIR;
}

bool GameApp::Start() {
    uint64_t seed =
        options_.seed
            ? *options_.seed
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The seed is an optional, so an explicit 0 is used as given and not replaced here.
    if (options_.headless && !options_.seed) seed = 1;  // headless runs repeat by default
    engine::Random::InitState(seed);

    StopSignal::Install();
    std::string error;
    // Acquire runs only after Prepare has succeeded, as it needs the dataDir_ passed there;
    // whichever fails gives the reason printed. The lock must be held before the preferences are
    // opened.
    if (!engine::DataDirectory::Prepare(options_.dataDir, dataDir_, error) ||
        !dataLock_.Acquire(dataDir_, error)) {
        std::cerr << "citydrive: " << error << "\n";
        return false;
    }
    engine::PlayerPrefs::Open(dataDir_);
    SaveProblemNotice::Report(engine::PlayerPrefs::Store().Problem());
    engine::World::Get().AddSystem(&prefsCommit_, 1000);
    if (!options_.audioOut.empty() &&
        !engine::AudioSystem::Get().StartCapture(options_.audioOut, error)) {
        std::cerr << "citydrive: --audio-out: " << error << "\n";
        return false;
    }

    auto& scenes = engine::SceneManager::Get();
    scenes.SetDataRoot(ContentRoot(options_));
    if (!scenes.LoadBuildList("build.json", &error)) {
        std::cerr << "citydrive: cannot read the build list: " << error << "\n";
        return false;
    }
    scenes.sceneLoaded.Subscribe(nullptr, [](engine::Scene* scene, engine::LoadSceneMode mode) {
        std::cout << "scene loaded: " << scene->name() << " (index " << scene->buildIndex()
                  << (mode == engine::LoadSceneMode::Additive ? ", additive" : "") << ")"
                  << std::endl;
    });
    engine::NavSceneHook::Install((dataDir_ / "navcache").string());
#ifdef CD_HAVE_GAME
    InstallGameHooks();
#endif
    // The hooks go in before LoadScene, so they are in place while the first scene loads.
    InstallAnalyticsHooks(dataDir_, ContentRoot(options_));
#ifdef CD_HAVE_MONETIZATION
    game::InstallEconomyHooks();
    game::AdsSettingsV2::forceFailure = options_.adsFail;
#endif
    // A scene name, when given, overrides the index; with neither, scene 0 is loaded.
    int first = options_.scene.value_or(0);
    if (!options_.sceneName.empty()) {
        first = SceneIndexByName(scenes.buildList(), options_.sceneName);
        if (first < 0) {
            std::cerr << "citydrive: no scene named '" << options_.sceneName
                      << "' in the build list\n";
            return false;
        }
    }
    // Also stops an empty build list, where 0 >= 0 holds.
    if (first >= scenes.sceneCountInBuildSettings()) {
        std::cerr << "citydrive: scene index " << first << " is not in the build list (it has "
                  << scenes.sceneCountInBuildSettings() << " scenes)\n";
        return false;
    }
    if (!scenes.LoadScene(first, engine::LoadSceneMode::Single, &error)) {
        std::cerr << "citydrive: cannot load scene " << first << ": " << error << "\n";
        return false;
    }
    engine::World::Get().MarkLevelLoaded();
    started_ = true;
    return true;
}

void GameApp::Frame(float dt) {
    StopSignal::Poll();
    engine::World::Get().Tick(dt);
}

double GameApp::gameTime() const {
    return engine::World::Get().time().time;
}

bool GameApp::quitRequested() const {
    return engine::World::Get().quitRequested();
}

void GameApp::Shutdown() {
    // Lets the destructor call this again after an explicit Shutdown without repeating the steps.
    if (!started_) return;
    started_ = false;
    // Sent while the world, hooks and preferences are still up, so quit handlers can still use
    // them.
    engine::World::Get().SendApplicationQuit();
    engine::AudioSystem::Get().StopCapture();
    // The world was given the address of a member of this object, so it must let go of it first.
    engine::World::Get().RemoveSystem(&prefsCommit_);
    engine::World::Reset();
    RemoveAnalyticsHooks();
#ifdef CD_HAVE_GAME
    RemoveGameHooks();
#endif
#ifdef CD_HAVE_MONETIZATION
    game::RemoveEconomyHooks();
#endif
    // Closed before the lock is released, so another game cannot take the directory while this one
    // still has the store open.
    engine::PlayerPrefs::Close();
    dataLock_.Release();
}

}  // namespace app
