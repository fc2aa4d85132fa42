/*
 * Changes a renderer's materials when a component is enabled. The colour and texture looks go
 * through OwnMaterial, so they touch this renderer's own copies, while the render queue is written
 * to the shared material. EmitRenderer changes nothing itself and only hands out the material at
 * its index.
 */
#include "game/citylife/RandomLooks.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Random.h"
#include "game/service/MaterialPainter.h"

namespace game {

namespace {

// The renderer's own material at `index`, or null when there is none.
engine::MaterialPtr OwnMaterial(engine::Renderer* renderer, int index) {
    // A negative index is refused here, before the cast comparison below that checks only the
    // upper end.
    if (!renderer || index < 0) return nullptr;
    const auto& list = renderer->materials();
    return index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

}  // namespace

void RandomColorRenderer::OnEnable() {
    engine::MaterialPtr target = OwnMaterial(GetComponent<engine::Renderer>(), material);
    if (!target) return;
    lastColor = randomGradient.Evaluate(engine::Random::Range(0.0f, 1.0f));
    // Painted the way tuning paints (by shader), then copied back into the renderer's slot.
    auto paint = std::make_shared<PaintMaterial>();
    paint->shader = target->shader;
    paint->color = target->color();
    // `_Color` is left out because it already travels in paint->color, which is written back
    // separately after painting.
    for (const auto& [name, c] : target->colors())
        if (name != "_Color") paint->colors[name] = c;
    MaterialPainter::ApplyColor(paint, lastColor, false);
    target->SetColor(paint->color);
    for (const auto& [name, c] : paint->colors) target->SetColor(name, c);
}

void RandomTextureRenderer::OnEnable() {
    if (textures.empty()) return;
    engine::MaterialPtr target = OwnMaterial(GetComponent<engine::Renderer>(), materialIndex);
    if (!target) return;
    target->SetTexture(texture,
                       textures[engine::Random::Range(0, static_cast<int>(textures.size()))]);
}

void MaterialRenderQueue::OnEnable() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) return;
    // Written to the shared material, so other renderers that use the same one get this queue too.
    if (engine::MaterialPtr shared = renderer->sharedMaterial()) shared->renderQueue = renderQueue;
}

engine::MaterialPtr EmitRenderer::material() const {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer || materialIndex < 0) return nullptr;
    const auto& list = useSharedMaterial ? renderer->sharedMaterials() : renderer->materials();
    // The index is checked against whichever list was chosen.
    return materialIndex < static_cast<int>(list.size()) ? list[materialIndex] : nullptr;
}

}  // namespace game
