#pragma once
// PNG files of what the window shows.
#include <string>

namespace engine::frontend {

// Reads the bound framebuffer's colour (`width` × `height`, bottom-left origin) and writes it
// top row first as an RGB PNG. False with the reason in `error`.
bool WriteFramebufferPng(const std::string& path, int width, int height, std::string& error);

// Draws the current frame again and writes it as a PNG: the call scripts and tools use. False
// (with the reason) when no window is open.
bool Screenshot(const std::string& path, std::string* error = nullptr);

}  // namespace engine::frontend
