#pragma once
// Triangle meshes for the render model; the built-in primitives the city is made of.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

enum class PrimitiveType : int {
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;  // three vertex indices per triangle, clockwise seen from outside
    Bounds bounds;               // local space

    void RecalculateBounds();
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // Shared, immutable primitives of the usual sizes: a unit cube, sphere of diameter 1,
    // cylinder and capsule 1 wide and 2 tall, a 10 × 10 m plane facing up, a unit quad facing -Z.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // The same shapes with fewer segments (the round ones), for drawing things far or thin;
    // the flat primitives are returned as they are.
    static std::shared_ptr<const Mesh> CoarsePrimitive(PrimitiveType type);
};
using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
