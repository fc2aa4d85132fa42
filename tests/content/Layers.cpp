// In a file of its own: the physics layer table's header clashes with the scene LayerMask.
#include "content/ContentFixture.h"
#include "engine/physics/Layers.h"

namespace content {

void LoadLayers() { engine::Layers::Load(CD_SOURCE_DIR "/data/layers.json"); }
void UnloadLayers() { engine::Layers::Reset(); }

}  // namespace content
