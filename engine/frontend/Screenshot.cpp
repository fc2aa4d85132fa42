/*
 * Saves the framebuffer as a PNG: it reads the pixels back, turns the rows over in place and
 * encodes them. Screenshot only forwards to the active frontend and passes on the reason for a
 * failure.
 */
#include "engine/frontend/Screenshot.h"

#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "engine/frontend/Frontend.h"
#include "engine/frontend/Gl.h"

namespace engine::frontend {

bool WriteFramebufferPng(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels to save";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    // GL pads rows to 4 bytes by default: a row 5 pixels wide, 15 bytes, would take 16 and overrun
    // the tightly packed buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; PNG's at the top.
    std::vector<unsigned char> swap(row);
    // With an odd height the middle row is its own mirror and stays put.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = pixels.data() + row * static_cast<size_t>(y);
        unsigned char* b = pixels.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool Screenshot(const std::string& path, std::string* error) {
    std::string why;
    Frontend* frontend = Frontend::Active();
    bool ok = frontend ? frontend->Screenshot(path, why) : (why = "no window is open", false);
    if (!ok && error) *error = why;
    return ok;
}

}  // namespace engine::frontend
