/*
 * Uploads meshes to GL buffers and draws many copies of one with a single instanced call. The
 * constructor fixes the vertex and index data and describes the per-instance attributes, whose
 * contents Draw replaces each time. The cache builds a GpuMesh the first time a mesh is asked for
 * and keeps it until Trim finds that nobody else holds that mesh.
 */
#include "engine/frontend/GpuMesh.h"

#include <cstddef>
#include <memory>

namespace engine::frontend {
namespace {
// The model matrix takes four consecutive locations, 2 to 5, which is why the colour starts at 6.
// The numbers must agree with the shaders used with these meshes.
constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColor = 6, kEmission = 7;
}

GpuMesh::GpuMesh(const Mesh& mesh) {
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertices.size() * 6);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vector3 p = mesh.vertices[i];
        // Vertices without a normal of their own get straight up, so the interleaved layout stays
        // at six floats per vertex.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    std::vector<GLuint> index;
    index.reserve(mesh.triangles.size());
    for (int t : mesh.triangles)
        if (t >= 0 && static_cast<size_t>(t) < mesh.vertices.size())
            index.push_back(static_cast<GLuint>(t));
    // Integer division cuts off an incomplete last triangle: 8 indices become 6.
    index.resize(index.size() / 3 * 3);
    indexCount_ = static_cast<GLsizei>(index.size());

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glGenBuffers(1, &indices_);
    // The element buffer binding is stored in the vertex array, so this must happen while vao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(GLuint)),
                 index.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &instances_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // A matrix attribute is fed as four vec4 columns: column 3 goes to location 5 at byte offset
    // 48. The offsets rely on the matrix being first in Instance, and the divisor of 1 advances
    // the data once per instance instead of per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModel + column);
        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        glVertexAttribDivisor(kModel + column, 1);
    }
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(kColor, 1);
    glEnableVertexAttribArray(kEmission);
    glVertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, emission)));
    glVertexAttribDivisor(kEmission, 1);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw(const std::vector<Instance>& instances) {
    if (instances.empty() || indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t bytes = instances.size() * sizeof(Instance);
    // Reserves twice the need when it grows: 10 instances make room for 20, and the size then
    // stays put until a 21st arrives.
    if (instances.size() > instanceCapacity_) instanceCapacity_ = instances.size() * 2;
    // Orphan the old storage so the driver need not wait for the previous frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

// The mesh must not be null. The entry holds a MeshPtr, so the address used as key cannot be
// reused by another mesh while it is cached. Later edits to the mesh are not uploaded again. The
// returned reference stays valid as the map grows, because the GpuMesh sits behind a pointer, but
// not past a Trim that erases it.
GpuMesh& GpuMeshCache::Get(const MeshPtr& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it == meshes_.end())
        it = meshes_.emplace(mesh.get(), Entry{mesh, std::make_unique<GpuMesh>(*mesh)}).first;
    return *it->second.gpu;
}

// A use count of 1 means the cache is the last owner. Erasing deletes GL objects, so the context
// must be current.
void GpuMeshCache::Trim() {
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second.mesh.use_count() == 1 ? meshes_.erase(it) : std::next(it);
}

}  // namespace engine::frontend
