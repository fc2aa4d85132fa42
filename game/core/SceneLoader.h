#pragma once
// Every switch between major scenes goes through the loader: the loading scene (the last entry
// of the build list) opens first and loads the target in the background, showing progress.
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

namespace KV {

class SceneLoader : public engine::Component {
public:
    // Static notifications of the load in progress.
    static engine::DelegateList<float>& onSceneLoadingProgressChanged();
    static engine::DelegateList<bool>& onSceneLoadingStateChanged();

    static void LoadScene(int buildSceneIndex, bool usePreloader, bool async,
                          engine::LoadSceneMode mode);
    // Bound to interface controls.
    static void LoadSceneBehaviour(int scene);      // preloader, async, single
    static void LoadSceneBehaviourSync(int scene);  // no preloader, sync, single

    // Instance forms of the two above, for scene bindings.
    void LoadSceneBehaviourOp(int scene) { LoadSceneBehaviour(scene); }
    void LoadSceneBehaviourSyncOp(int scene) { LoadSceneBehaviourSync(scene); }

    void Start() override;

private:
    engine::Routine LoadingRoutine(int sceneIndex);
};

// The loading screen: "{0}%" progress text, and its own state notification for visuals.
class SceneLoaderCanvas : public engine::Component {
public:
    engine::Ref<engine::Text> progressText;
    engine::Notification<bool> onSceneLoadingStateChanged;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnProgress(float progress);
    void OnState(bool loading);
};

}  // namespace KV
