#pragma once
// A PNG the game wrote (a screenshot), as RGB rows from the top left, for the screenshot
// scenarios to check by regions. The stb_image implementation lives in test_city_screenshot.cpp.
#include <string>
#include <vector>

#include <stb/stb_image.h>

namespace scenario {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Load(const std::string& png) {
        int n = 0;
        unsigned char* p = stbi_load(png.c_str(), &width, &height, &n, 3);
        if (!p) return false;
        rgb.assign(p, p + width * height * 3);
        stbi_image_free(p);
        return true;
    }
    const unsigned char* At(int x, int y) const {
        return &rgb[static_cast<size_t>((y * width + x) * 3)];
    }
};

}  // namespace scenario
