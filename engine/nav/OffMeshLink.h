#pragma once
// A jump, ladder or doorway the mesh cannot see: connects two points on the navigation mesh.
// End points come from the start/end transforms when set, else from the local points.
#include <string>

#include "engine/nav/NavMeshSource.h"
#include "engine/runtime/Hierarchy.h"

namespace engine {

class OffMeshLink : public Component {
public:
    std::string TypeName() const override { return "OffMeshLink"; }

    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    Vector3 start;  // local to the object, when startTransform is not set
    Vector3 end{0, 0, 1};
    bool bidirectional = true;
    float radius = 0.5f;  // how far from each end the mesh may be to connect
    NavArea area = NavArea::Walkable;

    Vector3 worldStart() const;
    Vector3 worldEnd() const;
};

}  // namespace engine
