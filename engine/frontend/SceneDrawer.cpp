/*
 * Draws one camera's view of the scene with instanced OpenGL calls. Draw first has
 * SetFrameUniforms gather the lamps and load the shaders, then culls the renderers and sorts them
 * into one batch per mesh. Opaque batches are drawn first, then the sky, the transparent ones and
 * the flares. An item's key, made of its lamps, size and pattern, decides both its shader and
 * which neighbours share its draw call in DrawRuns. Lamp indices point into frameLights_, so they
 * hold for the current frame only. Init must succeed, with a GL context current, before Draw.
 */
#include "engine/frontend/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/frontend/SceneLights.h"
#include "engine/frontend/SceneShaders.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VisibilityIndex.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine::frontend {

namespace {
// The frame's lamps reaching one object (indices into SceneDrawer::frameLights_).
struct LampSet {
    int count = 0;
    int index[kMaxObjectLights] = {-1, -1, -1, -1};
    // Lamp count and size first (draw order), then the pattern, then which lamps: one run per key.
    uint32_t Key(bool big, int pattern) const {
        // With four slots, a big object of pattern 1 lit by lamps 3 and 5 gets 0x5135FF: 5 is two
        // lamps and the big bit, 1 the pattern, and the empty slots (-1) become F. A slot has four
        // bits, so keys tell lamps apart only while indices stay below 16, and the pattern must
        // stay below 16 too.
        uint32_t key = (static_cast<uint32_t>(count) << 1 | (big ? 1u : 0u)) << 4 |
                       static_cast<uint32_t>(pattern);
        for (int i : index) key = key << 4 | static_cast<uint32_t>(i & 15);
        return key;
    }
};
}  // namespace

// One visible object, or one tile of a large plane, with what is needed to sort it and the
// instance data sent to the GPU.
struct SceneDrawer::Item {
    LampSet lamps;
    int pattern = 0;
    bool big = false;
    // Three lamps on a big object give 7. These are also the top bits of the key, so sorting by
    // key puts a level's items side by side, which the loop in Draw relies on.
    int Level() const { return lamps.count * 2 + (big ? 1 : 0); }
    // Made from lamps, big and pattern, so it has to be set again whenever one of them changes.
    uint32_t key = 0;
    float distance = 0;  // from the camera
    Instance instance;
};

// The visible items of one mesh. Batches outlive the frame, so their vectors keep their storage,
// and the MeshPtr keeps the mesh alive while it is the key of Draw's lookup.
struct SceneDrawer::Batch {
    MeshPtr mesh;
    std::vector<Item> opaque;       // by lamps, then near to far (early depth)
    std::vector<Item> transparent;  // far to near
};

namespace {
// Builds translation × rotation × scale, expecting a unit quaternion. The scale acts before the
// rotation, so each column of the rotation is multiplied by one axis's scale.
void ModelMatrix(const Transform& t, float out[16]) {
    Quaternion q = t.rotation();
    Vector3 p = t.position(), s = t.lossyScale();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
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

// The world box around a local box under a model matrix (column-major).
Bounds WorldBounds(const float m[16], const Bounds& local) {
    Bounds out;
    const Vector3 c = local.center, e = local.extents;
    for (int row = 0; row < 3; ++row) {
        float centre = m[12 + row] + m[row] * c.x + m[4 + row] * c.y + m[8 + row] * c.z;
        // Absolute values add up the farthest reach of the turned box on this axis, which encloses
        // its eight corners without visiting them: extents (2, 1, 1) turned 90° about Y become (1,
        // 1, 2).
        float extent =
            std::fabs(m[row]) * e.x + std::fabs(m[4 + row]) * e.y + std::fabs(m[8 + row]) * e.z;
        (row == 0 ? out.center.x : row == 1 ? out.center.y : out.center.z) = centre;
        (row == 0 ? out.extents.x : row == 1 ? out.extents.y : out.extents.z) = extent;
    }
    return out;
}

glm::mat4 ViewProjection(const Camera& camera, float aspect) {
    const Transform* t = camera.transform();
    Quaternion q = t->rotation();
    Vector3 p = t->position();
    Vector3 right = q * Vector3::right(), up = q * Vector3::up(), forward = q * Vector3::forward();
    // Rows of the view matrix are the camera's axes (a left-handed view: +Z looks forward).
    glm::mat4 view(1.0f);
    // glm indexes by column, so each assignment takes the same component of the three axes, which
    // leaves the axes themselves in the rows.
    view[0] = {right.x, up.x, forward.x, 0};
    view[1] = {right.y, up.y, forward.y, 0};
    view[2] = {right.z, up.z, forward.z, 0};
    // The eye's position measured along each axis and negated, which moves the eye to the origin.
    view[3] = {-Vector3::Dot(right, p), -Vector3::Dot(up, p), -Vector3::Dot(forward, p), 1};
    // A near plane of zero or a far plane not beyond it would divide by zero in the projection; 0
    // and 0 become 0.01 and 0.02.
    float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    float farPlane = std::max(camera.farClipPlane, nearPlane + 0.01f);
    // LH_NO is left-handed with depth from -1 to 1, OpenGL's default clip range. The field of view
    // is vertical and stays short of 180°, where its tangent breaks down. orthographicSize is half
    // the view's height.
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
    // The defaults give 1 × 2^0 = 1 at any distance, which is the result with fog off.
    float linear[2] = {1, 0};
    float exp2[2] = {0, 0};
};
FogTerms FogTermsOf() {
    FogTerms t;
    if (!RenderSettings::fog) return t;
    // e^-x equals 2^-(x · log2 e), so the density is multiplied by this once here.
    constexpr float kLog2e = 1.44269504f;
    const float density = RenderSettings::fogDensity;
    switch (RenderSettings::fogMode) {
        case FogMode::Linear: {
            float end = RenderSettings::fogEndDistance;
            float span = end - RenderSettings::fogStartDistance;
            // No span: clear up to the end distance, then all fog.
            float slope = span > 0 ? 1.0f / span : 1.0e4f;
            // (end - d) / span split into a constant and a slope: fog from 50 to 150 gives 1.5 and
            // -0.01, so the factor is 1 at 50, 0.5 at 100 and 0 at 150.
            t.linear[0] = end * slope;
            t.linear[1] = -slope;
            break;
        }
        case FogMode::Exponential:
            t.exp2[0] = density * kLog2e;
            break;
        case FogMode::ExponentialSquared:
            // The exponent is (density · d)², so the density is squared here and d² is left to the
            // shader.
            t.exp2[1] = density * density * kLog2e;
            break;
    }
    return t;
}

// Surface patterns drawn procedurally by the mesh shader, chosen by the material's shader name.
int PatternOf(const Material* m) {
    if (!m) return 0;
    const std::string& shader = m->shader;
    if (shader.size() < 6 || shader.compare(0, 5, "City/") != 0) return 0;
    if (shader == "City/Building") return 1;
    if (shader == "City/Road") return 2;
    if (shader == "City/Pavement") return 3;
    if (shader == "City/Shadow") return 4;
    return 0;
}

// Either reason is enough. The limit of 0.999 keeps an alpha that rounding left just below 1
// opaque, and an object with no material is opaque too.
bool IsTransparent(const Material* m) {
    return m && (m->renderQueue >= 3000 || m->color().a < 0.999f);
}
}  // namespace

Color SkyColor(const Camera& camera) {
    // A skybox material wins over the camera's background, and its "_SkyTint" over its plain
    // colour.
    if (const Material* sky = RenderSettings::skybox.get())
        return sky->HasProperty("_SkyTint") ? sky->GetColor("_SkyTint") : sky->color();
    return camera.backgroundColor;
}

SceneDrawer::SceneDrawer() = default;
SceneDrawer::~SceneDrawer() {
    // Still zero if Init stopped early. Otherwise the GL context has to be current here.
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneDrawer::Init(std::string& error) {
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule})
        round_.push_back({Mesh::Primitive(t), Mesh::CoarsePrimitive(t)});
    // One program per pattern, lamp count, variant and spot flag. Variant 0 lights per vertex, 1
    // per pixel with fog per pixel, 2 per pixel without it; DrawRuns picks by the same numbering.
    for (int p = 0; p < kPatterns; ++p)
        for (int n = 0; n <= kMaxObjectLights; ++n)
            for (int variant = 0; variant < 3; ++variant)
                for (int spots = 0; spots < 2; ++spots) {
                    // Combinations skipped here keep a program id of 0, which SetFrameUniforms
                    // checks before using one.
                    if (variant > 0 && !LitPerPixel(p, true)) continue;
                    const bool perPixel = variant > 0;
                    if (!perPixel && !spots) continue;  // per vertex the cone test costs little
                    // The lamp loop goes to one stage and the other gets LIGHTS 0: with three
                    // lamps, variant 0 has 3 in the vertex shader and variants 1 and 2 have 3 in
                    // the fragment shader.
                    const std::string vertexLights = std::to_string(perPixel ? 0 : n);
                    const std::string pixelLights = std::to_string(perPixel ? n : 0);
                    const std::string spotDefine =
                        "\n#define SPOTS " + std::to_string(spots) + "\n";
                    std::string vertex = "#version 330 core\n#define LIGHTS " + vertexLights +
                                         spotDefine + shaders::kLamps + shaders::kMeshVertexBody;
                    std::string fragment = "#version 330 core\n#define LIGHTS " + pixelLights +
                                           spotDefine + "#define PATTERN " + std::to_string(p) +
                                           "\n#define PIXEL_FOG " + std::to_string(variant == 1) +
                                           "\n" + shaders::kLamps + shaders::kMeshFragmentBody;
                    if (!meshPrograms_[p][n][variant][spots].Build(vertex.c_str(), fragment.c_str(),
                                                                   error))
                        return false;
                }
    if (!skyProgram_.Build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!flares_.Init(error)) return false;
    glGenVertexArrays(1, &skyVao_);
    return true;
}

void SceneDrawer::DrawSky(const Camera& camera) {
    Color top = SkyColor(camera);
    // Taking the fog's colour at the horizon lets distant fogged objects merge into the sky.
    Color horizon =
        RenderSettings::fog ? RenderSettings::fogColor : Color::Lerp(top, Color::white(), 0.35f);
    // Only where the depth buffer is still clear: the sky sits at the far plane. Its one
    // screen-covering triangle winds the other way from our meshes.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    skyProgram_.Use();
    glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(inverseViewProjection_));
    glUniform3f(skyProgram_.Uniform("uTop"), top.r, top.g, top.b);
    glUniform3f(skyProgram_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    // sunDirection_ is the way the light travels, so its opposite points at the sun.
    Vector3 toSun = sunDirection_ * -1.0f;
    glUniform3f(skyProgram_.Uniform("uToSun"), toSun.x, toSun.y, toSun.z);
    // A sun below the horizon has set; its disc goes with it.
    float above = Mathf::Clamp01(toSun.y * 10.0f + 0.5f);
    // The factor climbs from 0 at a sun height of -0.05 to 1 at 0.05, so the disc fades through
    // the horizon instead of vanishing at once.
    glUniform3f(skyProgram_.Uniform("uSunColor"), sunColor_.r * above, sunColor_.g * above,
                sunColor_.b * above);
    // No buffers or attributes are set up for this vertex array, but the core profile draws
    // nothing without one bound.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Has to run before lamps are picked and before DrawRuns or DrawSky, which use the matrices, sun
// and frameLights_ stored here.
void SceneDrawer::SetFrameUniforms(const Camera& camera, float aspect) {
    glm::mat4 vp = ViewProjection(camera, aspect);
    viewProjection_ = vp;
    inverseViewProjection_ = glm::inverse(vp);
    Vector3 eye = camera.transform()->position();
    // Finding the lights walks the whole scene; twice a second is soon enough for new ones
    // (switching one on or off shows at once: that is read every frame).
    if (framesSinceLightSearch_-- <= 0) {
        // The counter runs down, despite its name: set to 30, it is tested at 30, 29 and so on to
        // 0, so the next search comes 31 frames later.
        framesSinceLightSearch_ = 30;
        knownLights_.clear();
        for (Light* l : World::Get().FindObjectsOfType<Light>()) knownLights_.emplace_back(l);
    }
    std::vector<Light*> lights;
    lights.reserve(knownLights_.size());
    // Get may return null between searches, so the pointers are resolved afresh each frame and
    // nulls are left out.
    for (const Ref<Light>& l : knownLights_)
        if (Light* light = l.Get()) lights.push_back(light);
    FrameLights frame = GatherLights(lights, eye);
    sunDirection_ = frame.sunDirection;
    // Without a sun the sky gets black, which adds no disc.
    sunColor_ = frame.hasSun ? frame.sunColor : Color::black();
    // Windows light up as the sun goes down.
    float daylight =
        frame.hasSun
            ? Mathf::Clamp01((-frame.sunDirection.y + 0.05f) * 5.0f) *
                  Mathf::Clamp01((frame.sunColor.r + frame.sunColor.g + frame.sunColor.b) * 0.67f)
            : 0.0f;
    // Daylight is the sun's height times its brightness, each clamped to 1. A white sun at height
    // 0.05 gives 0.1 × 5 = 0.5, so night is 0.5; with no sun night is 1.
    float night = 1.0f - daylight;
    Color fog = RenderSettings::fogColor;
    FogTerms terms = FogTermsOf();

    const int n = static_cast<int>(frame.local.size());
    for (auto& byPattern : meshPrograms_)
        for (auto& byLamps : byPattern)
            for (auto& byVariant : byLamps)
                for (GlProgram& program : byVariant) {
                    if (program.id() == 0) continue;
                    // glUniform calls act on the program in use. The values stay with the program,
                    // so DrawRuns has just the lamps left to set.
                    program.Use();
                    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                                       glm::value_ptr(vp));
                    glUniform3f(program.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
                    glUniform3f(program.Uniform("uSunDirection"), frame.sunDirection.x,
                                frame.sunDirection.y, frame.sunDirection.z);
                    glUniform3f(program.Uniform("uSunColor"), frame.sunColor.r, frame.sunColor.g,
                                frame.sunColor.b);
                    glUniform3f(program.Uniform("uAmbient"), frame.ambient.r, frame.ambient.g,
                                frame.ambient.b);
                    glUniform3f(program.Uniform("uFogColor"), fog.r, fog.g, fog.b);
                    glUniform2f(program.Uniform("uFogLinear"), terms.linear[0], terms.linear[1]);
                    glUniform2f(program.Uniform("uFogExp"), terms.exp2[0], terms.exp2[1]);
                    glUniform1f(program.Uniform("uNight"), night);
                }
    stats_.lights = n;
    // Moved last, since n and the uniforms above read from frame. The indices PickObjectLights
    // hands out later refer to this vector.
    frameLights_ = std::move(frame.local);
}

// Draws a sorted range, one instanced call per stretch of neighbours with equal keys. Items are
// not reordered, so a transparent range stays far to near, at the price of a new call wherever the
// key changes.
void SceneDrawer::DrawRuns(const Batch& batch, const Item* begin, const Item* end) {
    GpuMesh& gpu = meshes_.Get(batch.mesh);
    while (begin != end) {
        const Item* runEnd = begin;
        run_.clear();
        while (runEnd != end && runEnd->key == begin->key) run_.push_back((runEnd++)->instance);
        const int n = begin->lamps.count;
        // Init built per-pixel programs where LitPerPixel(pattern, true) holds, so LitPerPixel
        // must not accept a small object of a pattern it refuses for big ones.
        const int variant = !LitPerPixel(begin->pattern, begin->big) ? 0
                            : RenderSettings::fog                    ? 1
                                                                     : 2;
        // Per-vertex programs exist only with the cone test, so variant 0 must choose that slot
        // even without a spot. For the others a cosine above -1 marks a spot.
        bool anySpot = variant == 0;
        for (int k = 0; k < n; ++k)
            anySpot = anySpot ||
                      frameLights_[static_cast<size_t>(begin->lamps.index[k])].cosHalfAngle > -1.0f;
        GlProgram& program = meshPrograms_[begin->pattern][n][variant][anySpot ? 1 : 0];
        program.Use();
        float positionRange[kMaxObjectLights * 4], color[kMaxObjectLights * 4],
            spot[kMaxObjectLights * 4], edge[kMaxObjectLights * 2];
        for (int k = 0; k < n; ++k) {
            const LocalLight& l = frameLights_[static_cast<size_t>(begin->lamps.index[k])];
            float* pr = positionRange + k * 4;
            pr[0] = l.position.x, pr[1] = l.position.y, pr[2] = l.position.z;
            // The reciprocal is sent, so a lamp that gets this far needs a range above zero.
            pr[3] = 1.0f / l.range;
            float* c = color + k * 4;
            c[0] = l.color.r, c[1] = l.color.g, c[2] = l.color.b, c[3] = 1;
            float* d = spot + k * 4;
            d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z, d[3] = 0;
            // Soft over the outer fifth of the cone; a point light's edge lies out of reach.
            bool isSpot = l.cosHalfAngle > -1.0f;
            edge[k * 2] = isSpot ? l.cosHalfAngle : -2.0f;
            // One over the width of the soft edge: a half angle of 60° has cosine 0.5, so the
            // width is 0.1 and this is 10. The floor avoids a division by zero for a cone with
            // cosine 1.
            edge[k * 2 + 1] =
                isSpot ? 1.0f / std::max(0.2f * (1.0f - l.cosHalfAngle), 1e-6f) : 1.0f;
        }
        // With no lamps the arrays above were never filled, so nothing is uploaded.
        if (n > 0) {
            glUniform4fv(program.Uniform("uLightPositionRange"), n, positionRange);
            glUniform4fv(program.Uniform("uLightColor"), n, color);
            glUniform4fv(program.Uniform("uLightSpot"), n, spot);
            glUniform2fv(program.Uniform("uLightSpotEdge"), n, edge);
        }
        gpu.Draw(run_);
        ++stats_.drawCalls;
        begin = runEnd;
    }
}

// Splits one large plane so that each part picks its own nearby lamps and can be culled alone,
// since an object has room for just kMaxObjectLights. The caller passes plain opaque planes, which
// is why the key below uses pattern 0.
void SceneDrawer::AddTiles(const Camera& camera, const ViewVolume& view, int layer,
                           const Bounds& bounds, const Item& whole, int objectLights,
                           std::vector<Item>& out) {
    // The plane spans -5 … 5 in its own x and z; each tile is a scaled-down copy of it.
    const int across = std::clamp(static_cast<int>(std::ceil(bounds.size().x / kTileSize)), 1, 16);
    const int deep = std::clamp(static_cast<int>(std::ceil(bounds.size().z / kTileSize)), 1, 16);
    const float* m = whole.instance.model;
    const Vector3 eye = camera.transform()->position();
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < deep; ++j) {
            Item tile = whole;
            float* t = tile.instance.model;
            const float sx = 1.0f / static_cast<float>(across),
                        sz = 1.0f / static_cast<float>(deep);
            // The tile's centre in the plane's own space: four tiles across are centred at -3.75,
            // -1.25, 1.25 and 3.75.
            const float ox = -5.0f + 10.0f * (static_cast<float>(i) + 0.5f) * sx;
            const float oz = -5.0f + 10.0f * (static_cast<float>(j) + 0.5f) * sz;
            for (int row = 0; row < 3; ++row) {
                // The x and z columns shrink and the origin moves to the tile's centre. The y
                // column, copied from the whole plane, stays as it is.
                t[row] = m[row] * sx;
                t[8 + row] = m[8 + row] * sz;
                t[12 + row] = m[12 + row] + m[row] * ox + m[8 + row] * oz;
            }
            Bounds b;
            b.center = {t[12], t[13], t[14]};
            b.extents = {bounds.extents.x * sx, bounds.extents.y, bounds.extents.z * sz};
            if (!view.Sees(b, layer)) continue;
            tile.lamps.count = PickObjectLights(frameLights_, b, objectLights, tile.lamps.index);
            // A tile counts as big whatever its own size, so it is drawn after the small things of
            // its lamp count.
            tile.key = tile.lamps.Key(true, 0);
            tile.distance = Vector3::Distance(b.center, eye);
            out.push_back(tile);
        }
}

void SceneDrawer::Draw(const Camera* camera, int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    Color clear = camera ? camera->backgroundColor : Color::black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepth(1.0);
    // Without a camera or with an empty viewport the frame is just cleared. Requiring a height
    // above zero also protects the aspect division below.
    const bool drawn = camera && width > 0 && height > 0;
    // The sky covers every pixel the scene leaves: a camera's frame needs no colour clear.
    glClear(drawn ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!drawn) return;

    glEnable(GL_DEPTH_TEST);
    // The sky lies at the depth the buffer is cleared to, so a strict less-than would reject it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside
    // Comes before the renderer loop because that loop picks from the frameLights_ filled here.
    SetFrameUniforms(*camera, static_cast<float>(width) / static_cast<float>(height));

    // Group the visible renderers by mesh.
    std::unordered_map<const Mesh*, Batch*> byMesh;
    // Last frame's batches are emptied and reused. They are held by unique_ptr, so the raw
    // pointers in byMesh stay good when batches_ grows below.
    for (auto& b : batches_) {
        b->opaque.clear();
        b->transparent.clear();
        byMesh[b->mesh.get()] = b.get();
    }
    const Vector3 eye = camera->transform()->position();
    const int objectLights = ObjectLightsForQuality();
    const MeshPtr plane = Mesh::Primitive(PrimitiveType::Plane);
    // The camera's planes once, not a turn of each box's corners per renderer.
    const ViewVolume view = ViewVolume::Of(*camera);
    for (Renderer* r : RenderSystem::Get().renderers()) {
        ++stats_.renderers;
        MeshFilter* filter = r->meshFilter();
        if (!filter) continue;
        GameObject* go = r->gameObject();
        MeshPtr mesh = filter->mesh();
        if (!mesh) continue;
        Item item;
        ModelMatrix(*r->transform(), item.instance.model);
        const Bounds bounds = WorldBounds(item.instance.model, mesh->bounds);
        if (!view.Sees(bounds, go->layer())) continue;
        // Round things small on screen (far, or thin like a pole) go with fewer segments: on a
        // software renderer each triangle costs the drawing thread as much as many pixels.
        for (const RoundPrimitive& round : round_)
            if (mesh == round.fine) {
                // Height is left out, so a tall thin pole turns coarse as early as its width
                // allows. The swap comes before the batch lookup, so fine and coarse copies land
                // in separate batches.
                float across = std::max(bounds.extents.x, bounds.extents.z);
                if (Vector3::Distance(bounds.center, eye) > across * kCoarseDistancePerSize)
                    mesh = round.coarse;
                break;
            }
        // A reference to the map's slot: a mesh seen for the first time gets a null there, and the
        // new batch is stored through it.
        Batch*& batch = byMesh[mesh.get()];
        if (!batch) {
            batches_.push_back(std::make_unique<Batch>());
            batch = batches_.back().get();
            batch->mesh = mesh;
        }
        const Material* material = r->sharedMaterial().get();
        Instance& instance = item.instance;
        Color c = material ? material->color() : Color::white();
        // A renderer without a material falls back to its own colour if it is a MeshRenderer, and
        // otherwise stays white.
        if (!material)
            if (auto* mr = dynamic_cast<MeshRenderer*>(r)) c = mr->color;
        Color e = material && material->HasProperty("_EmissionColor")
                      ? material->GetColor("_EmissionColor")
                      : Color::black();
        instance.color[0] = c.r, instance.color[1] = c.g, instance.color[2] = c.b;
        instance.color[3] = c.a;
        instance.emission[0] = e.r, instance.emission[1] = e.g, instance.emission[2] = e.b;
        item.pattern = PatternOf(material);
        // The fourth emission slot has no colour to carry, so it takes the pattern number.
        instance.emission[3] = static_cast<float>(item.pattern);
        item.big = bounds.extents.x > kBigObject || bounds.extents.z > kBigObject;
        const bool transparent = IsTransparent(material);
        ++stats_.drawn;
        // Tiles serve to share out lamps, so with none in the frame the plane stays one item.
        // Patterned and transparent planes also stay whole.
        if (!transparent && item.pattern == 0 && mesh == plane && !frameLights_.empty() &&
            item.big) {
            AddTiles(*camera, view, go->layer(), bounds, item, objectLights, batch->opaque);
            continue;
        }
        item.lamps.count = PickObjectLights(frameLights_, bounds, objectLights, item.lamps.index);
        item.key = item.lamps.Key(item.big, item.pattern);
        item.distance = Vector3::Distance(bounds.center, eye);
        (transparent ? batch->transparent : batch->opaque).push_back(item);
    }

    // Fewest lamps first, across meshes: the dearer shaders then find more of the screen
    // already covered, and the depth test rejects their hidden pixels before shading.
    for (auto& b : batches_)
        std::sort(b->opaque.begin(), b->opaque.end(), [](const Item& x, const Item& y) {
            return x.key != y.key ? x.key < y.key : x.distance < y.distance;
        });
    // Within each lamp count the big things (the ground, streets) come after the small ones in
    // front of them, so fewer of their pixels are shaded only to be covered.
    for (int level = 0; level <= 2 * kMaxObjectLights + 1; ++level)
        for (auto& b : batches_) {
            // Sorting by key made each level one unbroken stretch, so the first match and the next
            // mismatch bound it. A batch without this level gives first == last and is skipped.
            auto first = std::find_if(b->opaque.begin(), b->opaque.end(),
                                      [&](const Item& x) { return x.Level() == level; });
            auto last = std::find_if(first, b->opaque.end(),
                                     [&](const Item& x) { return x.Level() != level; });
            if (first != last) DrawRuns(*b, &*first, &*first + (last - first));
        }
    // The sky follows the opaque objects, so hidden parts are not shaded, and precedes the
    // transparent ones, which need it behind them to blend with.
    DrawSky(*camera);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the opaque depth but do not write their own,
    // so they cannot hide one another.
    glDepthMask(GL_FALSE);
    for (auto& b : batches_) {
        if (b->transparent.empty()) continue;
        // Blending depends on order, so distance alone decides here and the key is ignored.
        std::sort(b->transparent.begin(), b->transparent.end(),
                  [](const Item& x, const Item& y) { return x.distance > y.distance; });
        DrawRuns(*b, b->transparent.data(), b->transparent.data() + b->transparent.size());
    }
    // glClear obeys the depth mask, so leaving it off would keep the next frame's depth from being
    // cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats_.flares = flares_.Draw(*camera, viewProjection_);
    // Culling is left off on return; Draw switches it on again at the start of a camera's frame.
    glDisable(GL_CULL_FACE);

    // Meshes made at run time come and go; let the unused ones go now and then.
    if (++framesSinceTrim_ >= 300) {
        framesSinceTrim_ = 0;
        // A count of 2 is the batch's own reference plus the GPU cache's, so nobody else holds the
        // mesh. Batches go first, because Trim drops meshes held by the cache alone and these
        // references would keep them there.
        std::erase_if(batches_, [](const auto& b) {
            return b->opaque.empty() && b->transparent.empty() && b->mesh.use_count() <= 2;
        });
        meshes_.Trim();
    }
}

}  // namespace engine::frontend
