/*
 * Keeps a material's colours, floats and textures in three maps keyed by property name; setters
 * create entries, while getters fall back to a default without adding one.
 */
#include "engine/render/Material.h"

namespace engine {

// name copies the argument before shader moves from it. That follows the members' declaration
// order in the header, so swapping them there would leave name reading a moved-from string.
Material::Material(std::string shaderName) : name(shaderName), shader(std::move(shaderName)) {
    colors_["_Color"] = Color::white();
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : Color::white();
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : 0.0f;
}

std::string Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second.name : std::string();
}

void Material::SetTexture(const std::string& property, std::string texture) {
    textures_[property].name = std::move(texture);
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second.offset : Vector2{};
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
    // An offset set before any texture creates the entry with an empty name, so HasProperty is
    // true while GetTexture still returns an empty string.
    textures_[property].offset = offset;
}

bool Material::HasProperty(const std::string& property) const {
    return colors_.count(property) || floats_.count(property) || textures_.count(property);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Whole maps are replaced, so properties that other lacks disappear here; name stays as it
    // was.
    colors_ = other.colors_;
    floats_ = other.floats_;
    textures_ = other.textures_;
    renderQueue = other.renderQueue;
}

std::shared_ptr<Material> Material::Create(std::string shaderName) {
    return std::make_shared<Material>(std::move(shaderName));
}

std::shared_ptr<Material> Material::Instance(const Material& source) {
    auto copy = std::make_shared<Material>(source);
    copy->name = source.name + " (Instance)";
    return copy;
}

}  // namespace engine
