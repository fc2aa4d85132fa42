#pragma once
// Named pictures for images: RGBA pixels made by code (a map drawn from the scene, an icon)
// and looked up by an Image's `sprite` name. The front end uploads a picture again whenever its
// version changes; headless runs keep the pixels only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom first, 4 bytes a pixel
    std::uint64_t version = 0;       // set by Sprites::Set, unique per stored picture

    Sprite() = default;
    Sprite(int w, int h, Color fill = Color::white());
    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == size_t(width) * height * 4;
    }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
};

class Sprites {
public:
    // Stores (or replaces) a picture; an invalid one is refused.
    static bool Set(const std::string& name, Sprite sprite);
    // The stored picture, or null; good until that name is set or removed again.
    static const Sprite* Find(const std::string& name);
    static void Remove(const std::string& name);
    static void Clear();
};

}  // namespace engine
