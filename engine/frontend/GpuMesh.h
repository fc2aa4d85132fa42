#pragma once
// Meshes uploaded to the GPU once, each with its own stream of per-instance data, so every
// renderer sharing a mesh draws in one instanced call.
#include <map>
#include <vector>

#include "engine/frontend/Gl.h"
#include "engine/render/Mesh.h"

namespace engine::frontend {

// What each drawn copy of a mesh carries: its model matrix (column-major), colour and emission.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];
};

class GpuMesh {
public:
    explicit GpuMesh(const Mesh& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Streams `instances` and draws them all.
    void Draw(const std::vector<Instance>& instances);

private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0, instances_ = 0;
    GLsizei indexCount_ = 0;
    size_t instanceCapacity_ = 0;
};

// GPU copies of meshes, keyed by the mesh; holding the mesh keeps its address from being reused.
class GpuMeshCache {
public:
    GpuMesh& Get(const MeshPtr& mesh);
    // Drops meshes nothing but the cache holds any more.
    void Trim();
    size_t size() const { return meshes_.size(); }

private:
    struct Entry {
        MeshPtr mesh;
        std::unique_ptr<GpuMesh> gpu;
    };
    std::map<const Mesh*, Entry> meshes_;
};

}  // namespace engine::frontend
