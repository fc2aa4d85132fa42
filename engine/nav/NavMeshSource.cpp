/*
 * Turns one source shape into world-space triangles, and for boxes a solid as well, appended to a
 * shared NavGeometry. CollectGeometry transforms the corners first and fixes the winding
 * afterwards, so rotated or mirrored objects come out right. Winding matters because Recast takes
 * a triangle's slope from its normal.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/runtime/Log.h"

namespace engine {

// Each triangle brings three vertices of its own, with no sharing. Triangle k owns indices 3k to
// 3k + 2 and areas[k], so the size of areas is the triangle count.
void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, NavArea area) {
    int base = static_cast<int>(vertices.size() / 3);
    for (Vector3 v : {a, b, c}) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
    areas.push_back(static_cast<unsigned char>(area));
}

namespace {

// Recast measures a triangle's slope by cross(b - a, c - a); make that point up.
void AddUpFacing(NavGeometry& out, Vector3 a, Vector3 b, Vector3 c, NavArea area) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // Swapping two corners flips the normal. Corners (0,0,0), (1,0,0), (0,0,1) give a normal of
    // (0,-1,0) and are swapped; a vertical triangle has n.y = 0 and stays as it is.
    if (n.y < 0) std::swap(b, c);
    out.AddTriangle(a, b, c, area);
}

// Winds each face outward from the box centre, so only the top can be walkable.
void AddOutward(NavGeometry& out, Vector3 centre, Vector3 a, Vector3 b, Vector3 c, NavArea area) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // A negative product means the normal points back toward the centre.
    if (Vector3::Dot(n, (a + b + c) / 3.0f - centre) < 0) std::swap(b, c);
    out.AddTriangle(a, b, c, area);
}

}  // namespace

void NavMeshSource::CollectGeometry(NavGeometry& out) const {
    const Transform* t = transform();
    auto world = [&](Vector3 local) { return t->TransformPoint(local); };
    switch (shape) {
        case Shape::Plane: {
            // A plane has no thickness, so size.y is ignored. The four corners run round the edge,
            // and the diagonal from p0 to p2 splits them.
            Vector3 h{size.x * 0.5f, 0, size.z * 0.5f};
            Vector3 p0 = world(center + Vector3{-h.x, 0, -h.z}),
                    p1 = world(center + Vector3{-h.x, 0, h.z});
            Vector3 p2 = world(center + Vector3{h.x, 0, h.z}),
                    p3 = world(center + Vector3{h.x, 0, -h.z});
            AddUpFacing(out, p0, p1, p2, area);
            AddUpFacing(out, p0, p2, p3, area);
            break;
        }
        case Shape::Box: {
            Vector3 h = size * 0.5f;
            Vector3 c[8];
            // Bits 0, 1 and 2 of the index choose the +x, +y and +z side: corner 5 is +x, -y, +z.
            for (int i = 0; i < 8; ++i)
                c[i] = world(center +
                             Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
            Vector3 mid = world(center);
            // A box is recorded both as a solid, for filling its inside, and as the twelve face
            // triangles below. The half axes are transformed as vectors, so they carry no
            // position.
            out.boxes.push_back({mid,
                                 {t->TransformVector({h.x, 0, 0}), t->TransformVector({0, h.y, 0}),
                                  t->TransformVector({0, 0, h.z})},
                                 area});
            // Faces as corner quads: -x, +x, -y, +y, -z, +z.
            static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
            // The corners of each quad run round its edge, so two triangles from the first corner
            // cover it. Their winding is mixed, which AddOutward puts right.
            for (auto& f : kFaces) {
                AddOutward(out, mid, c[f[0]], c[f[1]], c[f[2]], area);
                AddOutward(out, mid, c[f[0]], c[f[2]], c[f[3]], area);
            }
            break;
        }
        case Shape::Triangles: {
            const int n = static_cast<int>(vertices.size());
            int skipped = 0;
            // One or two indices left over at the end are ignored, and an empty list runs no pass.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                int a = indices[i], b = indices[i + 1], c = indices[i + 2];
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                    ++skipped;
                    continue;
                }
                AddUpFacing(out, world(vertices[a]), world(vertices[b]), world(vertices[c]), area);
            }
            // Counted and reported once per source, so a broken mesh does not flood the log.
            if (skipped)
                Log::Warning("NavMeshSource '" + name() + "': skipped " + std::to_string(skipped) +
                             " triangles with out-of-range indices");
            break;
        }
    }
}

}  // namespace engine
