/*
 * Works out a link's world-space ends afresh on each call, so moved transforms count at the next
 * query.
 */
#include "engine/nav/OffMeshLink.h"

namespace engine {

Vector3 OffMeshLink::worldStart() const {
    if (Transform* t = startTransform.Get()) return t->position();
    return transform()->TransformPoint(start);
}

Vector3 OffMeshLink::worldEnd() const {
    if (Transform* t = endTransform.Get()) return t->position();
    return transform()->TransformPoint(end);
}

}  // namespace engine
