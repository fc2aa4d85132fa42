/*
 * Gives each slot a shared material and, on demand, its own copy, and carries the slot's colour to
 * the drawn renderer. A caller takes the copy from material(), changes it and then calls
 * MaterialChanged, which reduces the paint to one colour, darkens it by wear_ and sets it on the
 * Renderer of the same object. SetWear repeats that last step for every slot.
 */
#include "game/service/PaintMaterial.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TypeRegistry.h"
#ifdef CD_HAVE_ENGINE_RENDER
#include "engine/render/Renderer.h"
#endif

namespace game {

PaintMaterial* PaintedRenderer::material(int slot) {
    if (slot < 0 || slot >= materialCount()) return nullptr;
    // Growing the list moves only the unique_ptrs, so instances handed out earlier stay where they
    // are.
    if (own_.size() < materials.size()) own_.resize(materials.size());
    auto& own = own_[static_cast<size_t>(slot)];
    if (!own) own = std::make_unique<PaintMaterial>(materials[static_cast<size_t>(slot)]);
    return own.get();
}

const PaintMaterial* PaintedRenderer::sharedMaterial(int slot) const {
    if (slot < 0 || slot >= materialCount()) return nullptr;
    return &materials[static_cast<size_t>(slot)];
}

bool PaintedRenderer::HasOwnMaterial(int slot) const {
    // own_ can be shorter than materials, being sized on the first material() call, so its own
    // size is the limit here.
    return slot >= 0 && static_cast<size_t>(slot) < own_.size() && own_[static_cast<size_t>(slot)];
}

engine::Color DisplayColor(const PaintMaterial& material) {
    engine::Color c = material.color;
    for (const char* property : {"_MaskColor", "_RedColor"}) {
        auto it = material.colors.find(property);
        if (it != material.colors.end()) {
            c = it->second;
            c.a = material.color.a;
            break;
        }
    }
    return c;
}

void PaintedRenderer::MaterialChanged(int slot) {
#ifdef CD_HAVE_ENGINE_RENDER
    auto* drawn = GetComponent<engine::Renderer>();
    if (!drawn || slot < 0 || slot >= materialCount()) return;
    const PaintMaterial* paint = HasOwnMaterial(slot) ? own_[static_cast<size_t>(slot)].get()
                                                      : &materials[static_cast<size_t>(slot)];
    const auto& own = drawn->materials();
    if (own.empty()) return;
    // A slot the drawn renderer lacks falls back to its first material: slot 3 of a renderer with
    // two materials colours index 0.
    const size_t index = static_cast<size_t>(slot) < own.size() ? static_cast<size_t>(slot) : 0;
    if (!own[index]) return;
    engine::Color c = DisplayColor(*paint);
    // Wear 0.5 keeps 0.675 of each channel and wear 1 keeps 0.35. The stored paint is not
    // darkened, so repeated calls do not add up.
    const float keep = 1.0f - 0.65f * wear_;
    c.r *= keep, c.g *= keep, c.b *= keep;
    own[index]->SetColor(c);
#else
    (void)slot;
#endif
}

void PaintedRenderer::SetWear(float wear) {
    // NaN would pass through clamp and never equal wear_, so non-finite wear counts as 0.
    wear = std::isfinite(wear) ? std::clamp(wear, 0.0f, 1.0f) : 0.0f;
    if (wear == wear_) return;
    wear_ = wear;
    for (int slot = 0; slot < materialCount(); ++slot) MaterialChanged(slot);
}

CD_REGISTER_RECORD(PaintMaterial) {
    // The colors map is not a registered field; ApplyColor fills it at run time.
    type.Field("name", &PaintMaterial::name)
        .Field("shader", &PaintMaterial::shader)
        .Field("color", &PaintMaterial::color);
}

CD_REGISTER_COMPONENT(PaintedRenderer) {
    type.Field("materials", &PaintedRenderer::materials);
}

}  // namespace game
