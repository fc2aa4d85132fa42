#pragma once
// Draws the enabled lens flares (engine/render Light.h) after the scene: a round glow facing the
// camera at each light, added onto the picture, of the flare's colour times its brightness.
// The glow sits a little in front of its light and is depth tested, so the lamp's own head does
// not cut it while a wall or a car between the light and the camera hides it.
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/frontend/GlProgram.h"
#include "engine/render/Camera.h"

namespace engine::frontend {

class FlareDrawer {
public:
    FlareDrawer() = default;
    ~FlareDrawer();
    FlareDrawer(const FlareDrawer&) = delete;
    FlareDrawer& operator=(const FlareDrawer&) = delete;

    // Needs a current GL 3.3 context.
    bool Init(std::string& error);
    // Draws into the bound framebuffer over the scene the camera drew (its depth still there).
    // Returns how many flares were drawn.
    int Draw(const Camera& camera, const glm::mat4& viewProjection);

    // Half the glow's width, metres, at full brightness.
    static constexpr float kRadius = 1.3f;

private:
    struct Vertex {
        float centre[3];
        float corner[2];
        float size[2];  // radius, pull toward the camera
        float color[3];
    };
    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace engine::frontend
