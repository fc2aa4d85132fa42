/*
 * Colours a material through the properties its shader name selects, and copies a material into a
 * renderer slot. The two steps are independent: ApplyColor returns a material and touches no
 * renderer, so the result shows only once ApplyMaterial has put it in a slot.
 */
#include "game/service/MaterialPainter.h"

namespace game {

MaterialPtr MaterialPainter::ApplyColor(const MaterialPtr& material, engine::Color color,
                                        bool instantiateNew) {
    if (!material) return nullptr;
    // Without the copy, everything that holds the same pointer sees the new colour.
    MaterialPtr target = instantiateNew ? std::make_shared<PaintMaterial>(*material) : material;
    const std::string& shader = target->shader;
    if (shader == "KV/MaskedStandart(Specular setup)" ||
        shader == "Custom/CustomStandard (Specular setup)") {
        target->colors["_MaskColor"] = color;
    } else if (shader == "ColorMask/Standard" || shader == "ColorMask/Standard (Specular setup)") {
        for (const char* property : {"_RedColor", "_BlueColor", "_GreenColor", "_AlphaColor"})
            target->colors[property] = color;
    } else {
        target->color = color;
    }
    return target;
}

void MaterialPainter::ApplyMaterial(const PaintMaterial& material, int index,
                                    MaterialSlots* renderer) {
    if (!renderer) return;
    if (PaintMaterial* own = renderer->material(index)) {
        *own = material;
        // PaintedRenderer recolours what is drawn in this call; the write above alone changes only
        // data.
        renderer->MaterialChanged(index);
    }
}

}  // namespace game
