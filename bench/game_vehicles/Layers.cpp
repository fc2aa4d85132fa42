/*
 * Fills engine::Layers from data/layers.json under the compile-time CD_SOURCE_DIR, and resets it.
 */
#include "engine/physics/Layers.h"
#include "bench/game_vehicles/CitySession.h"

namespace citybench {

void LoadLayers() {
    engine::Layers::Load(CD_SOURCE_DIR "/data/layers.json");
}
void UnloadLayers() {
    engine::Layers::Reset();
}

}  // namespace citybench
