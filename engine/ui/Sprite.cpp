/*
 * Keeps named pictures in one process-wide map and converts between float colours and stored
 * bytes. Set stamps each accepted picture with a new version and moves it into the map, from which
 * Find lends a pointer. Pixels outside a picture read as clear and ignore writes.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <map>
#include <memory>

namespace engine {
namespace {

std::map<std::string, std::unique_ptr<Sprite>>& Store() {
    static std::map<std::string, std::unique_ptr<Sprite>> store;
    return store;
}

std::uint8_t Byte(float v) {
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 128, and 1 gives 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Sprite::Sprite(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    // Widened to size_t first, so the product is not computed in int.
    rgba.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = Byte(fill.r);
        rgba[i + 1] = Byte(fill.g);
        rgba[i + 2] = Byte(fill.b);
        rgba[i + 3] = Byte(fill.a);
    }
}

Color Sprite::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Sprite::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

bool Sprites::Set(const std::string& name, Sprite sprite) {
    if (!sprite.valid()) return false;
    // One counter serves all names, so a name removed and set again still gets a new version.
    static std::uint64_t nextVersion = 0;
    sprite.version = ++nextVersion;
    Store()[name] = std::make_unique<Sprite>(std::move(sprite));
    return true;
}

const Sprite* Sprites::Find(const std::string& name) {
    auto it = Store().find(name);
    return it == Store().end() ? nullptr : it->second.get();
}

void Sprites::Remove(const std::string& name) {
    Store().erase(name);
}

void Sprites::Clear() {
    Store().clear();
}

}  // namespace engine
