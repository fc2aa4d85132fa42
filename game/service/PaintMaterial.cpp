#include "game/service/PaintMaterial.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

PaintMaterial* PaintedRenderer::material(int slot) {
    if (slot < 0 || slot >= materialCount()) return nullptr;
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
    return slot >= 0 && static_cast<size_t>(slot) < own_.size() && own_[static_cast<size_t>(slot)];
}

CD_REGISTER_RECORD(PaintMaterial) {
    type.Field("name", &PaintMaterial::name)
        .Field("shader", &PaintMaterial::shader)
        .Field("color", &PaintMaterial::color);
}

CD_REGISTER_COMPONENT(PaintedRenderer) {
    type.Field("materials", &PaintedRenderer::materials);
}

}  // namespace game
