#pragma once
// Looks for recycled city objects: each time a pooled pedestrian, car or prop is shown again it
// draws a new colour or texture, so a reused copy does not come back the same. Also the render
// order of a shared material, and access to one material of a renderer.
//
// A material index outside the renderer's list, an empty texture list or a missing renderer
// leaves the look as it was.
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "game/ui/ColorGradient.h"

namespace game {

class RandomColorRenderer : public engine::Component {
public:
    std::string TypeName() const override { return "RandomColorRenderer"; }

    ColorGradient randomGradient;
    int material = 0;
    float r = 0;  // kept for scene data; unused

    engine::Color lastColor;  // the colour drawn at the last enable
    void OnEnable() override;
};

class RandomTextureRenderer : public engine::Component {
public:
    std::string TypeName() const override { return "RandomTextureRenderer"; }

    std::string texture = "_MainTex";
    int materialIndex = 0;
    std::vector<std::string> textures;

    void OnEnable() override;
};

class MaterialRenderQueue : public engine::Component {
public:
    std::string TypeName() const override { return "MaterialRenderQueue"; }

    int renderQueue = 3000;

    void OnEnable() override;
};

class EmitRenderer : public engine::Component {
public:
    std::string TypeName() const override { return "EmitRenderer"; }

    int materialIndex = 0;
    bool useSharedMaterial = false;

    // The material at materialIndex of the renderer on this object (its shared list, or its own
    // copies); null without a renderer or with the index out of range.
    engine::MaterialPtr material() const;
};

}  // namespace game
