#include "engine/frontend/SceneDrawer.h"

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/frontend/SceneLights.h"
#include "engine/frontend/SceneShaders.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::frontend {

struct SceneDrawer::Batch {
    MeshPtr mesh;
    std::vector<Instance> opaque;
    std::vector<std::pair<float, Instance>> opaqueByDistance;  // drawn near to far (early depth)
    std::vector<std::pair<float, Instance>> transparent;  // (distance, instance)
    std::vector<Instance> sorted;
};

namespace {
void ModelMatrix(const Transform& t, float out[16]) {
    Quaternion q = t.rotation();
    Vector3 p = t.position(), s = t.lossyScale();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float r[3][3] = {
        {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
        {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
        {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    const float scale[3] = {s.x, s.y, s.z};
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) out[col * 4 + row] = r[row][col] * scale[col];
        out[col * 4 + 3] = 0;
    }
    out[12] = p.x;
    out[13] = p.y;
    out[14] = p.z;
    out[15] = 1;
}

glm::mat4 ViewProjection(const Camera& camera, float aspect) {
    const Transform* t = camera.transform();
    Quaternion q = t->rotation();
    Vector3 p = t->position();
    Vector3 right = q * Vector3::right(), up = q * Vector3::up(), forward = q * Vector3::forward();
    // Rows of the view matrix are the camera's axes (a left-handed view: +Z looks forward).
    glm::mat4 view(1.0f);
    view[0] = {right.x, up.x, forward.x, 0};
    view[1] = {right.y, up.y, forward.y, 0};
    view[2] = {right.z, up.z, forward.z, 0};
    view[3] = {-Vector3::Dot(right, p), -Vector3::Dot(up, p), -Vector3::Dot(forward, p), 1};
    float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    float farPlane = std::max(camera.farClipPlane, nearPlane + 0.01f);
    glm::mat4 projection =
        camera.orthographic
            ? glm::orthoLH_NO(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                              -camera.orthographicSize, camera.orthographicSize, nearPlane,
                              farPlane)
            : glm::perspectiveLH_NO(glm::radians(Mathf::Clamp(camera.fieldOfView, 1.0f, 179.0f)),
                                    aspect, nearPlane, farPlane);
    return projection * view;
}

// The fog factor as clamp(linear[0] + linear[1] d) × 2^-(exp2[0] d + exp2[1] d²), so the shader
// needs no branch on the mode.
struct FogTerms {
    float linear[2] = {1, 0};
    float exp2[2] = {0, 0};
};
FogTerms FogTermsOf() {
    FogTerms t;
    if (!RenderSettings::fog) return t;
    constexpr float kLog2e = 1.44269504f;
    const float density = RenderSettings::fogDensity;
    switch (RenderSettings::fogMode) {
        case FogMode::Linear: {
            float end = RenderSettings::fogEndDistance;
            float span = end - RenderSettings::fogStartDistance;
            // No span: clear up to the end distance, then all fog.
            float slope = span > 0 ? 1.0f / span : 1.0e4f;
            t.linear[0] = end * slope;
            t.linear[1] = -slope;
            break;
        }
        case FogMode::Exponential: t.exp2[0] = density * kLog2e; break;
        case FogMode::ExponentialSquared: t.exp2[1] = density * density * kLog2e; break;
    }
    return t;
}

bool IsTransparent(const Material* m) {
    return m && (m->renderQueue >= 3000 || m->color().a < 0.999f);
}
}  // namespace

Color SkyColor(const Camera& camera) {
    if (const Material* sky = RenderSettings::skybox.get())
        return sky->HasProperty("_SkyTint") ? sky->GetColor("_SkyTint") : sky->color();
    return camera.backgroundColor;
}

SceneDrawer::SceneDrawer() = default;
SceneDrawer::~SceneDrawer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneDrawer::Init(std::string& error) {
    if (!meshProgram_.Build(shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!skyProgram_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    glGenVertexArrays(1, &skyVao_);
    return true;
}

void SceneDrawer::DrawSky(const Camera& camera) {
    Color top = SkyColor(camera);
    Color horizon = RenderSettings::fog ? RenderSettings::fogColor
                                        : Color::Lerp(top, Color::white(), 0.35f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    glUniform3f(skyProgram_.Uniform("uTop"), top.r, top.g, top.b);
    glUniform3f(skyProgram_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

void SceneDrawer::SetFrameUniforms(const Camera& camera, float aspect) {
    meshProgram_.Use();
    glm::mat4 vp = ViewProjection(camera, aspect);
    glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(vp));
    Vector3 eye = camera.transform()->position();
    glUniform3f(meshProgram_.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);

    std::vector<Light*> lights = World::Get().FindObjectsOfType<Light>();
    FrameLights frame = GatherLights(lights, eye);
    glUniform3f(meshProgram_.Uniform("uSunDirection"), frame.sunDirection.x, frame.sunDirection.y,
                frame.sunDirection.z);
    glUniform3f(meshProgram_.Uniform("uSunColor"), frame.sunColor.r, frame.sunColor.g,
                frame.sunColor.b);
    glUniform3f(meshProgram_.Uniform("uAmbient"), frame.ambient.r, frame.ambient.g,
                frame.ambient.b);
    Color fog = RenderSettings::fogColor;
    glUniform3f(meshProgram_.Uniform("uFogColor"), fog.r, fog.g, fog.b);
    FogTerms terms = FogTermsOf();
    glUniform2f(meshProgram_.Uniform("uFogLinear"), terms.linear[0], terms.linear[1]);
    glUniform2f(meshProgram_.Uniform("uFogExp"), terms.exp2[0], terms.exp2[1]);

    float positionRange[kMaxLocalLights * 4] = {}, color[kMaxLocalLights * 4] = {},
          directionCos[kMaxLocalLights * 4] = {};
    int n = static_cast<int>(frame.local.size());
    for (int i = 0; i < n; ++i) {
        const LocalLight& l = frame.local[static_cast<size_t>(i)];
        float* pr = positionRange + i * 4;
        pr[0] = l.position.x, pr[1] = l.position.y, pr[2] = l.position.z, pr[3] = l.range;
        float* c = color + i * 4;
        c[0] = l.color.r, c[1] = l.color.g, c[2] = l.color.b, c[3] = 1;
        float* dc = directionCos + i * 4;
        dc[0] = l.direction.x, dc[1] = l.direction.y, dc[2] = l.direction.z, dc[3] = l.cosHalfAngle;
    }
    glUniform1i(meshProgram_.Uniform("uLightCount"), n);
    glUniform4fv(meshProgram_.Uniform("uLightPositionRange"), kMaxLocalLights, positionRange);
    glUniform4fv(meshProgram_.Uniform("uLightColor"), kMaxLocalLights, color);
    glUniform4fv(meshProgram_.Uniform("uLightDirectionCos"), kMaxLocalLights, directionCos);
    stats_.lights = n;
    frameLights_ = std::move(frame.local);
}

void SceneDrawer::Draw(const Camera* camera, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    Color clear = camera ? camera->backgroundColor : Color::black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || width <= 0 || height <= 0) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside
    DrawSky(*camera);
    SetFrameUniforms(*camera, static_cast<float>(width) / static_cast<float>(height));

    // Group the visible renderers by mesh.
    std::unordered_map<const Mesh*, Batch*> byMesh;
    for (auto& b : batches_) {
        b->opaque.clear();
        b->opaqueByDistance.clear();
        b->transparent.clear();
        byMesh[b->mesh.get()] = b.get();
    }
    Vector3 eye = camera->transform()->position();
    const int objectLights = ObjectLightsForQuality();
    for (Renderer* r : RenderSystem::Get().renderers()) {
        ++stats_.renderers;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter) continue;
        GameObject* go = r->gameObject();
        if (!camera->CanSee(r->bounds(), go->layer())) continue;
        MeshPtr mesh = filter->mesh();
        if (!mesh) continue;
        Batch*& batch = byMesh[mesh.get()];
        if (!batch) {
            batches_.push_back(std::make_unique<Batch>());
            batch = batches_.back().get();
            batch->mesh = mesh;
        }
        const Material* material = r->sharedMaterial().get();
        Instance instance;
        ModelMatrix(*r->transform(), instance.model);
        Color c = material ? material->color() : Color::white();
        if (!material)
            if (auto* mr = dynamic_cast<MeshRenderer*>(r)) c = mr->color;
        Color e = material && material->HasProperty("_EmissionColor")
                      ? material->GetColor("_EmissionColor")
                      : Color::black();
        instance.color[0] = c.r, instance.color[1] = c.g, instance.color[2] = c.b;
        instance.color[3] = c.a;
        instance.emission[0] = e.r, instance.emission[1] = e.g, instance.emission[2] = e.b;
        instance.emission[3] = 0;
        int lights[kMaxObjectLights];
        PickObjectLights(frameLights_, r->bounds(), objectLights, lights);
        for (int k = 0; k < kMaxObjectLights; ++k) instance.lights[k] = static_cast<float>(lights[k]);
        ++stats_.drawn;
        float distance = Vector3::Distance(r->bounds().center, eye);
        if (IsTransparent(material))
            batch->transparent.emplace_back(distance, instance);
        else
            batch->opaqueByDistance.emplace_back(distance, instance);
    }

    for (auto& b : batches_) {
        if (b->opaqueByDistance.empty()) continue;
        // Near first, so the depth test rejects hidden fragments before they are shaded.
        std::sort(b->opaqueByDistance.begin(), b->opaqueByDistance.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [d, instance] : b->opaqueByDistance) b->opaque.push_back(instance);
        meshes_.Get(b->mesh).Draw(b->opaque);
        ++stats_.drawCalls;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& b : batches_) {
        if (b->transparent.empty()) continue;
        std::sort(b->transparent.begin(), b->transparent.end(),
                  [](const auto& x, const auto& y) { return x.first > y.first; });
        b->sorted.clear();
        for (auto& [d, instance] : b->transparent) b->sorted.push_back(instance);
        meshes_.Get(b->mesh).Draw(b->sorted);
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    // Meshes made at run time come and go; let the unused ones go now and then.
    if (++framesSinceTrim_ >= 300) {
        framesSinceTrim_ = 0;
        std::erase_if(batches_, [](const auto& b) {
            return b->opaque.empty() && b->transparent.empty() && b->mesh.use_count() <= 2;
        });
        meshes_.Trim();
    }
}

}  // namespace engine::frontend
