#pragma once
// Builds the navigation mesh of every scene loaded in single mode that has navigation sources,
// from the disk cache when the same input was built before.
#include <string>

namespace engine {

struct NavSceneHook {
    // Installs the hook on the scene manager of the current World (again after World::Reset).
    static void Install(const std::string& cacheDir);
};

}  // namespace engine
