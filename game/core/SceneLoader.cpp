/*
 * Switches scenes, either directly or by way of a loading scene that shows progress. With the
 * preloader, LoadScene leaves the target index in Storage and opens the loading scene;
 * SceneLoader::Start there picks the index up and runs LoadingRoutine, which loads the target and
 * reports through two shared delegate lists. SceneLoaderCanvas listens to those lists while
 * enabled and turns them into text and a notification.
 */
#include "game/core/SceneLoader.h"

#include <cmath>

#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GamePause.h"
#include "game/core/SceneTransaction.h"

namespace KV {

using game::Storage;

// Built on first use, so a subscriber can reach the list without depending on the order in which
// source files initialise their statics.
engine::DelegateList<float>& SceneLoader::onSceneLoadingProgressChanged() {
    static engine::DelegateList<float> list;
    return list;
}

engine::DelegateList<bool>& SceneLoader::onSceneLoadingStateChanged() {
    static engine::DelegateList<bool> list;
    return list;
}

void SceneLoader::LoadScene(int buildSceneIndex, bool usePreloader, bool async,
                            engine::LoadSceneMode mode) {
    auto& manager = engine::SceneManager::Get();
    // An additive load leaves the running scene in place, so its pause state is kept.
    if (mode == engine::LoadSceneMode::Single) game::GamePause::ResetForSceneSwitch();
    if (usePreloader) {
        Storage::Instance().sceneIndex = buildSceneIndex;
        Storage::Instance().loadScene = true;
        // The loading scene must be the last one in the build settings: with 6 scenes it is index
        // 5. The async flag has no effect on this branch.
        int loading = manager.sceneCountInBuildSettings() - 1;
        manager.LoadSceneAsync(loading, mode);
    } else if (async) {
        manager.LoadSceneAsync(buildSceneIndex, mode);
    } else {
        manager.LoadScene(buildSceneIndex, mode);
    }
}

void SceneLoader::LoadSceneBehaviour(int scene) {
    LoadScene(scene, true, true, engine::LoadSceneMode::Single);
}

void SceneLoader::LoadSceneBehaviourSync(int scene) {
    LoadScene(scene, false, false, engine::LoadSceneMode::Single);
}

void SceneLoader::Start() {
    Storage& storage = Storage::Instance();
    if (!storage.loadScene) return;  // opened directly: the loading scene simply stays
    StartRoutine(LoadingRoutine(storage.sceneIndex));
}

engine::Routine SceneLoader::LoadingRoutine(int sceneIndex) {
    onSceneLoadingStateChanged().Invoke(true);
    engine::AsyncOperationPtr op =
        engine::SceneManager::Get().LoadSceneAsync(sceneIndex, engine::LoadSceneMode::Single);
    Storage::Instance().clear();
    // A single-mode load replaces the loading scene, and this routine with it, in the frame the
    // target wakes: the end of the load is announced from the operation itself, exactly once.
    auto announced = std::make_shared<bool>(false);
    // Captures no this, since the operation may call it after the loader is gone. The shared flag
    // lets both this callback and the call at the end of the routine run while only the first
    // announces.
    auto announceDone = [announced, sceneIndex](const engine::AsyncOperation& done) {
        if (*announced) return;
        *announced = true;
        if (done.failed())
            engine::Log::Error("SceneLoader: loading scene " + std::to_string(sceneIndex) +
                               " failed: " + done.error());
        onSceneLoadingStateChanged().Invoke(false);
    };
    if (!op) {
        onSceneLoadingStateChanged().Invoke(false);
        co_return;
    }
    op->completed.Subscribe(nullptr, announceDone);
    while (!op->isDone()) {
        onSceneLoadingProgressChanged().Invoke(op->progress());
        co_await engine::NextFrame();
    }
    announceDone(*op);
}

void SceneLoaderCanvas::OnEnable() {
    SceneLoader::onSceneLoadingProgressChanged().Add(this, &SceneLoaderCanvas::OnProgress);
    SceneLoader::onSceneLoadingStateChanged().Add(this, &SceneLoaderCanvas::OnState);
}

void SceneLoaderCanvas::OnDisable() {
    SceneLoader::onSceneLoadingProgressChanged().Remove(this, &SceneLoaderCanvas::OnProgress);
    SceneLoader::onSceneLoadingStateChanged().Remove(this, &SceneLoaderCanvas::OnState);
}

void SceneLoaderCanvas::OnProgress(float progress) {
    if (!progressText) return;
    float percent = progress * 100.0f;
    // The fraction is cut off, so 0.456 shows 45%; NaN and infinity show 0%, because converting
    // them to int is undefined.
    int value = std::isfinite(percent) ? static_cast<int>(percent) : 0;
    progressText->SetText(engine::Format("{0}%", value));
}

void SceneLoaderCanvas::OnState(bool loading) {
    onSceneLoadingStateChanged.Invoke(loading);
}

CD_REGISTER_COMPONENT(SceneLoader) {
    type.Operation("LoadSceneBehaviour", &SceneLoader::LoadSceneBehaviourOp)
        .Operation("LoadSceneBehaviourSync", &SceneLoader::LoadSceneBehaviourSyncOp);
}

CD_REGISTER_COMPONENT(SceneLoaderCanvas) {
    type.Field("progressText", &SceneLoaderCanvas::progressText)
        .Field("onSceneLoadingStateChanged", &SceneLoaderCanvas::onSceneLoadingStateChanged);
}

}  // namespace KV
