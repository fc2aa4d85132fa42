/*
 * Turns the enabled flares that the camera can see into camera-facing quads and adds them to the
 * picture in one draw call. Init has to succeed first, since it builds the shader program and
 * records the vertex layout. Each Draw then refills a CPU vertex list, uploads it to a buffer that
 * grows on demand, and leaves it to the vertex shader to spread the six corners of a flare around
 * its centre.
 */
#include "engine/frontend/FlareDrawer.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Light.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::frontend {
namespace {

// The six vertices of a quad share aCentre, so toEye is the same for them and the pull shifts the
// quad as a whole without tilting it.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec2 aSize;  // radius, pull toward the camera
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
out vec2 vCorner;
out vec3 vColor;
void main() {
    vec3 toEye = normalize(uEye - aCentre);
    vec3 world = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * aSize.x + toEye * aSize.y;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A soft halo with a bright core, nothing at the rim.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec3 vColor;
out vec4 fragColor;
void main() {
    float d2 = dot(vCorner, vCorner);
    if (d2 >= 1.0) discard;
    float halo = 1.0 - d2;
    float core = halo * halo;
    core *= core;
    fragColor = vec4(vColor * (0.55 * halo * halo + 0.9 * core * core), 1.0);
}
)";

}  // namespace

// The names stay zero until Init gets past the program build, so an object that never got that far
// makes no GL calls here. Otherwise the GL context must still be current.
FlareDrawer::~FlareDrawer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool FlareDrawer::Init(std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex);
    auto attribute = [&](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    // The indices must match the layout locations in kVertex, and the counts the array lengths in
    // Vertex.
    attribute(0, 3, offsetof(Vertex, centre));
    attribute(1, 2, offsetof(Vertex, corner));
    attribute(2, 2, offsetof(Vertex, size));
    attribute(3, 3, offsetof(Vertex, color));
    glBindVertexArray(0);
    // The vertex array remembered this buffer at each glVertexAttribPointer call, so unbinding it
    // here loses nothing.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

int FlareDrawer::Draw(const Camera& camera, const glm::mat4& viewProjection) {
    if (!program_.id()) return 0;
    const Transform* eyeTransform = camera.transform();
    const Vector3 eye = eyeTransform->position();
    const Quaternion q = eyeTransform->rotation();
    const Vector3 right = q * Vector3::right(), up = q * Vector3::up();
    // Staying at 90% of the far plane keeps a directional light's glow from being clipped away.
    const float farAway = camera.farClipPlane * 0.9f;
    vertices_.clear();
    int drawn = 0;
    for (const Ref<LensFlare>& ref : LensFlare::enabledFlares()) {
        const LensFlare* flare = ref.Get();
        // Written as a negated comparison so that a NaN brightness is skipped too.
        if (!flare || !flare->isActiveAndEnabled() || !(flare->brightness > 0)) continue;
        const GameObject* go = flare->gameObject();
        const Transform* t = flare->transform();
        Vector3 centre = t->position();
        float radius = kRadius;
        const Light* light = go->GetComponent<Light>();
        if (light && light->type == LightType::Directional) {
            // The sun's glare: far off against the way it shines, as large on screen as a lamp's
            // a few metres away.
            centre = eye - t->forward() * farAway;
            // A radius of 0.04 times the distance covers the same angle as a kRadius glow 32.5 m
            // away. With a far plane of 1000 the glow sits at 900 with radius 36.
            radius = farAway * 0.04f;
            if (!camera.cullingMask.Contains(go->layer())) continue;
        } else if (!camera.CanSee({centre, {radius, radius, radius}}, go->layer())) {
            continue;
        }
        const float distance = Vector3::Distance(centre, eye);
        // Pulls the glow forward by up to its radius while keeping it 0.05 beyond the near plane.
        // With a near plane of 0.1, a lamp at 10 m is pulled the full 1.3, one at 1 m only 0.85,
        // and one closer than 0.15 not at all.
        const float pull = std::clamp(distance - camera.nearClipPlane - 0.05f, 0.0f, radius);
        const float b = std::min(flare->brightness, 4.0f);
        const Color c = flare->color;
        static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1},
                                                 {-1, -1}, {1, 1},  {-1, 1}};
        for (const auto& corner : kCorners)
            vertices_.push_back({{centre.x, centre.y, centre.z},
                                 {corner[0], corner[1]},
                                 {radius, pull},
                                 {c.r * b, c.g * b, c.b * b}});
        ++drawn;
    }
    if (vertices_.empty()) return 0;

    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // Storage at least doubles when it runs out, so a slowly rising flare count does not
    // reallocate every frame.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3f(program_.Uniform("uRight"), right.x, right.y, right.z);
    glUniform3f(program_.Uniform("uUp"), up.x, up.y, up.z);
    glUniform3f(program_.Uniform("uEye"), eye.x, eye.y, eye.z);
    // Added light: depth tested against the scene, never written.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Both factors are one, so overlapping glows simply sum, their draw order does not matter and
    // the shader's alpha has no effect on the colour.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must come back on, because a later glClear of the depth buffer obeys this mask
    // too. The depth function and the disabled face culling are left as set here.
    glDepthMask(GL_TRUE);
    return drawn;
}

}  // namespace engine::frontend
