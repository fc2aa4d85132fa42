#pragma once
// Draws the render model as one camera sees it: every visible mesh
// renderer, instanced per mesh, lit by the sun, the ambient term and the nearest point and spot
// lights, with the render settings' fog. Opaque renderers first; transparent ones (render queue
// 3000 and up, or a colour with alpha below 1) after, far to near, blended. The sky (a gradient
// and the sun) goes in between, behind everything opaque.
//
// Material properties read: "_Color" (tint and alpha) and "_EmissionColor" (added unlit, so
// lamps, brake and indicator lights glow; black or unset is off). The lens flares go last
// (FlareDrawer.h). Shader names "City/Building",
// "City/Road", "City/Pavement" and "City/Shadow" add procedural detail (windows and doors,
// lane markings and crossings, kerbs and slabs, a soft-edged shadow).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/frontend/FlareDrawer.h"
#include "engine/frontend/GlProgram.h"
#include "engine/frontend/GpuMesh.h"
#include "engine/frontend/SceneLights.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine {
struct ViewVolume;
}

namespace engine::frontend {

struct SceneDrawStats {
    int renderers = 0;  // considered
    int drawn = 0;      // inside the view and their layer's cull distance
    int drawCalls = 0;
    int lights = 0;  // local lights used
    int flares = 0;  // lens flares drawn
};

class SceneDrawer {
public:
    SceneDrawer();
    ~SceneDrawer();
    // Compiles the shaders; needs a current GL 3.3 context.
    bool Init(std::string& error);
    // Draws into the bound framebuffer of `width` × `height` pixels. Without a camera only the
    // clear colour is drawn.
    void Draw(const Camera* camera, int width, int height);
    const SceneDrawStats& stats() const { return stats_; }

private:
    struct Item;
    struct Batch;
    // Draws the items in runs of the same lamps, each run with its lamps set as uniforms.
    void DrawRuns(const Batch& batch, const Item* begin, const Item* end);
    void DrawSky(const Camera& camera);
    // A big ground plane lit by lamps goes in tiles, each lit only by the lamps reaching it, so
    // most of it is drawn by the cheaper shaders.
    void AddTiles(const Camera& camera, const ViewVolume& view, int layer, const Bounds& bounds,
                  const Item& whole, int objectLights, std::vector<Item>& out);
    static constexpr float kTileSize = 40.0f;
    static constexpr float kBigObject = 25.0f;  // half size, metres: drawn after the small things
    void SetFrameUniforms(const Camera& camera, float aspect);

    // meshPrograms_[p][n][0] draws surface pattern p lit by the object's first n lamps, lamps
    // and fog per vertex; [p][n][1] both per pixel (big flat things only: the plain ground,
    // streets and pavements); [p][n][2] lamps per pixel, for big things while there is no fog.
    static constexpr int kPatterns = 5;
    // The last index: 1 when the lamps include spot lights (the pixel-lit ones also come
    // without the cone test).
    GlProgram meshPrograms_[kPatterns][kMaxObjectLights + 1][3][2];
    static bool LitPerPixel(int pattern, bool big) {
        return big && (pattern == 0 || pattern == 2 || pattern == 3);
    }
    GlProgram skyProgram_;
    GLuint skyVao_ = 0;
    GpuMeshCache meshes_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<Instance> run_;
    std::vector<LocalLight> frameLights_;  // this frame's lamps, as the shader's arrays hold them
    SceneDrawStats stats_;
    int framesSinceTrim_ = 0;
    std::vector<Ref<Light>> knownLights_;
    struct RoundPrimitive {
        MeshPtr fine, coarse;
    };
    std::vector<RoundPrimitive> round_;
    // A round primitive farther than this many times its width is drawn coarse.
    static constexpr float kCoarseDistancePerSize = 15.0f;
    int framesSinceLightSearch_ = 0;
    glm::mat4 viewProjection_{1.0f}, inverseViewProjection_{1.0f};
    FlareDrawer flares_;
    Vector3 sunDirection_{0, -1, 0};
    Color sunColor_ = Color::black();
};

// The sky colour for a camera: the skybox material's "_SkyTint" (else its "_Color") when the
// render settings have one, else the camera's background colour.
Color SkyColor(const Camera& camera);

}  // namespace engine::frontend
