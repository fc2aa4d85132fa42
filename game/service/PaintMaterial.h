#pragma once
// What tuning paints: a material as data (shader name, main colour, named colour properties) and
// the material slots of a renderer. Until the render model carries materials of its own, a car's
// renderers implement MaterialSlots (PaintedRenderer below does, and is what car data uses).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace game {

struct PaintMaterial {
    std::string name;
    std::string shader;
    engine::Color color = engine::Color::white();  // the main colour
    std::map<std::string, engine::Color> colors;   // named colour properties ("_MaskColor")

    bool operator==(const PaintMaterial&) const = default;
};

using MaterialPtr = std::shared_ptr<PaintMaterial>;

// The material slots of one renderer: each slot has a shared material and, once asked for, an
// own instance that tuning changes without touching the shared one.
class MaterialSlots {
public:
    virtual ~MaterialSlots() = default;
    virtual int materialCount() const = 0;
    // The own instance at `slot`, made from the shared material on first use; null out of range.
    virtual PaintMaterial* material(int slot) = 0;
    virtual const PaintMaterial* sharedMaterial(int slot) const = 0;
    // Called after the own instance at `slot` was changed, so what is drawn can follow.
    virtual void MaterialChanged(int /*slot*/) {}
};

// The colour a painted material shows: the mask shaders' "_MaskColor", the colour-mask
// shaders' first channel colour, else the main colour (its alpha is the main colour's).
engine::Color DisplayColor(const PaintMaterial& material);

// A renderer component carrying material slots ("materials" in scene data).
class PaintedRenderer : public engine::Component, public MaterialSlots {
public:
    std::string TypeName() const override { return "PaintedRenderer"; }

    std::vector<PaintMaterial> materials;  // shared materials, one per slot

    int materialCount() const override { return static_cast<int>(materials.size()); }
    PaintMaterial* material(int slot) override;
    const PaintMaterial* sharedMaterial(int slot) const override;
    // Whether slot `slot` has its own instance yet.
    bool HasOwnMaterial(int slot) const;
    // Shows the slot's own colour on the drawn renderer of this object (its material of the
    // same slot), darkened by the wear.
    void MaterialChanged(int slot) override;
    // Wear from 0 (as painted) to 1 (battered): darkens every painted slot.
    void SetWear(float wear);
    float wear() const { return wear_; }

private:
    std::vector<std::unique_ptr<PaintMaterial>> own_;
    float wear_ = 0;
};

}  // namespace game
