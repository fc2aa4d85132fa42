#pragma once
// A material: shader name plus named colour, float and texture properties and a render order.
// Materials are shared by pointer; a renderer's own copy is made on first access (Renderer.h).
#include <map>
#include <memory>
#include <string>

#include "engine/runtime/Math.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shaderName = "Standard");

    std::string name;
    std::string shader;
    int renderQueue = 2000;  // draw order: 2000 opaque, 2450 cut-out, 3000 transparent

    // The main colour and texture ("_Color", "_MainTex").
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }

    // Unset properties read as white / 0 / no texture / zero offset.
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, Color c) { colors_[property] = c; }
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    std::string GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, std::string texture);
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset);
    bool HasProperty(const std::string& property) const;

    // Copies every property (not the shader) of `other` into this one.
    void CopyPropertiesFromMaterial(const Material& other);

    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }

    static std::shared_ptr<Material> Create(std::string shaderName = "Standard");
    // A copy named "<name> (Instance)", as a renderer's own copy is named.
    static std::shared_ptr<Material> Instance(const Material& source);

private:
    struct Texture {
        std::string name;
        Vector2 offset;
    };
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Texture> textures_;
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
