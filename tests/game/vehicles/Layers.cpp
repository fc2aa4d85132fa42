/*
 * These wrappers load, reset and look up the engine's layer table for the fixture.
 */
#include "engine/physics/Layers.h"

namespace game::test {

void LoadLayers() {
    engine::Layers::Load(CD_REPO_DATA "/layers.json");
}
void UnloadLayers() {
    engine::Layers::Reset();
}
int LayerIndex(const char* name) {
    return engine::Layers::Find(name);
}

}  // namespace game::test
