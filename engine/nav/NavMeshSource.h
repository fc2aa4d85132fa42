#pragma once
// Marks scene geometry that the navigation mesh is built from: a box, a flat plane or a list of
// triangles, each tagged walkable (pedestrians), drivable (traffic) or not walkable (buildings,
// which block whatever lies under them).
#include <string>
#include <vector>

#include "engine/runtime/Hierarchy.h"

namespace engine {

enum class NavArea : unsigned char { NotWalkable = 0, Walkable = 1, Drivable = 2 };

// Area masks for agents and queries: which areas a path may cross.
namespace NavAreaMask {
inline constexpr int Walkable = 1 << 0;
inline constexpr int Drivable = 1 << 1;
inline constexpr int All = -1;
}  // namespace NavAreaMask

// World-space triangle soup with one area per triangle, as the builder takes it, plus the
// boxes as solids: Recast only sees surfaces, so without them the ground inside a building
// (under its roof, with head room) would be walkable.
struct NavGeometry {
    struct SolidBox {
        Vector3 center;
        Vector3 halfAxes[3];  // world vectors from the centre to the faces (rotation and scale)
        NavArea area;
    };
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    std::vector<unsigned char> areas;
    std::vector<SolidBox> boxes;
    int triangleCount() const { return static_cast<int>(areas.size()); }
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, NavArea area);
};

class NavMeshSource : public Component {
public:
    enum class Shape { Box, Plane, Triangles };

    std::string TypeName() const override { return "NavMeshSource"; }

    Shape shape = Shape::Box;
    NavArea area = NavArea::Walkable;
    Vector3 center;                 // local to the object
    Vector3 size = Vector3::one();  // box size; a plane uses x and z
    std::vector<Vector3> vertices;  // local, for Shape::Triangles
    std::vector<int> indices;       // three per triangle

    // Appends this source's triangles in world space. Walkable faces are turned to face up so
    // that authored winding does not matter; out-of-range indices are skipped.
    void CollectGeometry(NavGeometry& out) const;
};

}  // namespace engine
