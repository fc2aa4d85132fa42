#pragma once
// Colours materials the way each car shader expects and copies them into renderer slots.
#include "engine/runtime/Math.h"
#include "game/service/PaintMaterial.h"

namespace game {

class MaterialPainter {
public:
    // Colours `material` (a copy of it when instantiateNew) by its shader: the mask shaders take
    // "_MaskColor", the colour-mask shaders their four channel colours, any other the main
    // colour. Returns the material worked on; null for a null material.
    static MaterialPtr ApplyColor(const MaterialPtr& material, engine::Color color,
                                  bool instantiateNew);
    // Copies every property of `material` into the renderer's own instance at slot `index`; the
    // shared material is left alone; the renderer is told, so the picture follows. A missing
    // renderer or slot is skipped.
    static void ApplyMaterial(const PaintMaterial& material, int index, MaterialSlots* renderer);
};

}  // namespace game
