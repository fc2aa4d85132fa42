#pragma once
// Something agents steer around: a parked car, a barrier. Enabled obstacles take part in the
// crowd's avoidance as fixed discs covering their footprint; disabling the component (or its
// object) removes them. `carving` is kept for scene data: the mesh itself is never cut, so an
// obstacle that closes a street completely stops agents rather than sending them round.
#include <string>

#include "engine/runtime/Hierarchy.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    enum class Shape { Box, Capsule };  // a capsule is an upright cylinder

    std::string TypeName() const override { return "NavMeshObstacle"; }

    Shape shape = Shape::Box;
    Vector3 center;                 // local
    Vector3 size = Vector3::one();  // box
    float radius = 0.5f;            // capsule
    float height = 2.0f;            // capsule
    bool carving = false;

    // Radius of the disc that stands for the footprint in the crowd (scale applied).
    float footprintRadius() const;
    bool isInCrowd() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

    // Called by the navigation system only.
    void PreStep();
    void PostStep();
    void OnMeshReplaced() { crowdIndex_ = -1; }

private:
    bool Attach();
    void Detach();

    int crowdIndex_ = -1;
    unsigned int polyRef_ = 0;
    Vector3 placed_;      // where the disc sits on the mesh
    Vector3 placedFrom_;  // the object position it was placed for
};

}  // namespace engine
