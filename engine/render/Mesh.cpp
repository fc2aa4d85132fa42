/*
 * Builds the primitive shapes in code and hands them out as shared, read-only meshes. Build
 * assembles flat shapes from AddQuad and round ones with Lathe, which spins a profile that is
 * written out or comes from Arc. Primitive and CoarsePrimitive each fill a table of six on their
 * first call, with names and bounds set before a mesh is stored as const, and later calls return
 * the same pointers. The coarse table takes its flat shapes from Primitive, so both tables share
 * those meshes.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

namespace engine {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Seeded from a vertex rather than zero, so a mesh away from the origin does not get a box
    // stretched to reach it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (Vector3 v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

namespace {

// Appends one four-cornered face spanned by u and v from origin. The normal is stored as given,
// not computed, and the index order turns the face towards the cross product v × u, so callers
// must pass a normal pointing that way.
void AddQuad(Mesh& m, Vector3 origin, Vector3 u, Vector3 v, Vector3 normal) {
    int base = static_cast<int>(m.vertices.size());
    Vector3 corners[4] = {origin, origin + v, origin + u + v, origin + u};
    Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uv.push_back(uvs[i]);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

Mesh Cube() {
    Mesh m;
    const float h = 0.5f;
    struct Face {
        Vector3 n, u, v;
    };
    const std::array<Face, 6> faces = {{{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
                                        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                                        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}}};
    // Starts half an edge back along u and v: (-0.5, -0.5, -0.5) for the first face. Faces share
    // no vertices, so the cube has 24 and each keeps its own face's normal.
    for (const Face& f : faces) AddQuad(m, f.n * h - f.u * h - f.v * h, f.u, f.v, f.n);
    return m;
}

// A surface of revolution about Y: `profile` gives (radius, height) pairs from bottom to top.
Mesh Lathe(const std::vector<Vector2>& profile, int segments, bool capEnds) {
    // Needs at least two profile points and one segment, as rings - 1 and segments are both
    // divisors.
    Mesh m;
    int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            // s runs up to segments inclusive: the last column repeats the first one's position
            // with u = 1, so the texture does not run backwards across the seam.
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 dir{std::sin(a), 0, std::cos(a)};
            m.vertices.push_back(dir * profile[static_cast<size_t>(r)].x +
                                 Vector3{0, profile[static_cast<size_t>(r)].y, 0});
            m.normals.push_back(dir);
            m.uv.push_back({static_cast<float>(s) / static_cast<float>(segments),
                            static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row holds segments + 1 vertices, so b lies on the next ring at the same angle:
            // with 24 segments, r = 0 and s = 3 give a = 3 and b = 28.
            int a = r * (segments + 1) + s, b = a + segments + 1;
            for (int i : {a, b, a + 1, a + 1, b, b + 1}) m.triangles.push_back(i);
        }
    if (capEnds) {
        for (int end = 0; end < 2; ++end) {
            const Vector2& p = profile[end == 0 ? 0 : static_cast<size_t>(rings - 1)];
            Vector3 n{0, end == 0 ? -1.0f : 1.0f, 0};
            int centre = static_cast<int>(m.vertices.size());
            m.vertices.push_back({0, p.y, 0});
            m.normals.push_back(n);
            m.uv.push_back({0.5f, 0.5f});
            for (int s = 0; s <= segments; ++s) {
                float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
                m.vertices.push_back({std::sin(a) * p.x, p.y, std::cos(a) * p.x});
                m.normals.push_back(n);
                m.uv.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
            }
            for (int s = 0; s < segments; ++s) {
                int a = centre + 1 + s;
                // The bottom is wound the opposite way to the top, so that each cap faces away
                // from the body.
                if (end == 0)
                    for (int i : {centre, a + 1, a}) m.triangles.push_back(i);
                else
                    for (int i : {centre, a, a + 1}) m.triangles.push_back(i);
            }
        }
    }
    return m;
}

// Gives (radius, height) points, with 0 degrees straight out and 90 at the top. Both ends are
// included: -90 to 90 in 12 steps makes 13 points, 15 degrees apart.
std::vector<Vector2> Arc(float radius, float centreY, float fromDeg, float toDeg, int steps) {
    std::vector<Vector2> out;
    for (int i = 0; i <= steps; ++i) {
        float a =
            (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) *
            Mathf::Deg2Rad;
        out.push_back({radius * std::cos(a), centreY + radius * std::sin(a)});
    }
    return out;
}

Mesh Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return Cube();
        case PrimitiveType::Plane: {
            Mesh m;
            AddQuad(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, Vector3::up());
            return m;
        }
        case PrimitiveType::Quad: {
            Mesh m;
            AddQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, Vector3::back());
            return m;
        }
        case PrimitiveType::Cylinder:
            return Lathe({{0.5f, -1.0f}, {0.5f, 1.0f}}, 24, true);
        case PrimitiveType::Sphere:
            return Lathe(Arc(0.5f, 0.0f, -90, 90, 12), 24, false);
        case PrimitiveType::Capsule: {
            auto profile = Arc(0.5f, -0.5f, -90, 0, 6);
            auto top = Arc(0.5f, 0.5f, 0, 90, 6);
            // The lower arc ends at y = -0.5 and the upper one starts at y = 0.5, both with radius
            // 0.5, so Lathe joins them into the straight side.
            profile.insert(profile.end(), top.begin(), top.end());
            return Lathe(profile, 24, false);
        }
    }
    return {};
}

const char* Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Mesh";
}

// The round primitives with a third of the segments, for drawing them small on screen.
Mesh BuildCoarse(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cylinder:
            return Lathe({{0.5f, -1.0f}, {0.5f, 1.0f}}, 8, true);
        case PrimitiveType::Sphere:
            // Five steps of 36 degrees put no ring on the equator. The widest rings, at 18 degrees
            // either side, have radius 0.476, so this sphere's bounds are slightly narrower than
            // the full one's.
            return Lathe(Arc(0.5f, 0.0f, -90, 90, 5), 8, false);
        case PrimitiveType::Capsule: {
            auto profile = Arc(0.5f, -0.5f, -90, 0, 2);
            auto top = Arc(0.5f, 0.5f, 0, 90, 2);
            profile.insert(profile.end(), top.begin(), top.end());
            return Lathe(profile, 8, false);
        }
        default:
            return Build(type);
    }
}

}  // namespace

MeshPtr Mesh::CoarsePrimitive(PrimitiveType type) {
    static const auto cache = [] {
        std::array<MeshPtr, 6> all;
        for (int i = 0; i < 6; ++i) {
            auto t = static_cast<PrimitiveType>(i);
            if (t != PrimitiveType::Sphere && t != PrimitiveType::Cylinder &&
                t != PrimitiveType::Capsule) {
                all[static_cast<size_t>(i)] = Primitive(t);
                continue;
            }
            auto m = std::make_shared<Mesh>(BuildCoarse(t));
            m->name = std::string(Name(t)) + " (coarse)";
            m->RecalculateBounds();
            all[static_cast<size_t>(i)] = std::move(m);
        }
        return all;
    }();
    int i = static_cast<int>(type);
    // A value outside the enum gives null rather than reading past the table.
    return i >= 0 && i < 6 ? cache[static_cast<size_t>(i)] : nullptr;
}

MeshPtr Mesh::Primitive(PrimitiveType type) {
    static const auto cache = [] {
        std::array<MeshPtr, 6> all;
        // The index doubles as the enum value, so PrimitiveType must stay numbered from 0 without
        // gaps, and a new shape needs both tables enlarged.
        for (int i = 0; i < 6; ++i) {
            auto m = std::make_shared<Mesh>(Build(static_cast<PrimitiveType>(i)));
            m->name = Name(static_cast<PrimitiveType>(i));
            m->RecalculateBounds();
            all[static_cast<size_t>(i)] = std::move(m);
        }
        return all;
    }();
    int i = static_cast<int>(type);
    return i >= 0 && i < 6 ? cache[static_cast<size_t>(i)] : nullptr;
}

}  // namespace engine
