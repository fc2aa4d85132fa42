// The physics layer table, loaded from the repository's data/layers.json.
#include "engine/physics/Layers.h"
#include "content/ContentFixture.h"

namespace content {

void LoadLayers() {
    engine::Layers::Load(CD_SOURCE_DIR "/data/layers.json");
}
void UnloadLayers() {
    engine::Layers::Reset();
}

}  // namespace content
