/*
 * Keeps the navigation mesh in step with the loaded scene: a subscriber to the scene manager
 * gathers each new scene's geometry, then clears or builds the mesh and logs the outcome.
 */
#include "engine/nav/NavSceneHook.h"

#include "engine/nav/NavMesh.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine {

void NavSceneHook::Install(const std::string& cacheDir) {
    SceneManager::Get().sceneLoaded.Subscribe(nullptr, [cacheDir](Scene* scene,
                                                                  LoadSceneMode mode) {
        // Additive loads leave the current mesh alone.
        if (!scene || mode != LoadSceneMode::Single) return;
        NavMeshBuildInput input = NavMesh::CollectInput(*scene);
        // Without this, a scene with no sources would keep the previous scene's mesh.
        if (input.geometry.triangleCount() == 0) {
            NavMesh::Clear();
            return;
        }
        NavMeshBuildStats stats = NavMesh::BuildFromScene(*scene, cacheDir);
        if (!stats.ok) {
            Log::Error("navigation mesh of '" + scene->name() + "' not built: " + stats.error);
            return;
        }
        Log::Info("navigation mesh of '" + scene->name() + "': " + std::to_string(stats.polygons) +
                  " polygons in " + std::to_string(stats.tiles) + " tiles " +
                  (stats.fromCache ? "from the cache" : "built") + " in " +
                  std::to_string(static_cast<int>(stats.milliseconds)) + " ms");
    });
}

}  // namespace engine
