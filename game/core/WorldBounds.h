#pragma once
// The edge of the world as a safety net. Walls at the rim keep cars and walkers in; whatever
// still gets out (tunnelling at speed, a fall through a gap, a script) is put back here: any
// loose rigid body or walking character below `floorHeight` or outside the rectangle
// [areaMin, areaMax] (x, z) is moved to the nearest point of the nearest road, upright (its
// heading kept) and at rest.
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine {
class Rigidbody;
class CharacterMotor;
}  // namespace engine

namespace game {

// A straight stretch of road along its centre line; y is the road's surface height.
struct RoadSegment {
    engine::Vector3 from;
    engine::Vector3 to;
};

class WorldBounds : public engine::Component {
public:
    std::string TypeName() const override { return "WorldBounds"; }

    engine::Vector2 areaMin{-1000, -1000};  // x, z
    engine::Vector2 areaMax{1000, 1000};
    float floorHeight = -3.0f;  // below this, a thing has fallen out of the world
    float liftHeight =
        1.0f;  // a body is put this far above the road (a car's root is its body's centre)
    float checkInterval = 0.25f;  // seconds of game time between checks
    std::vector<RoadSegment> roads;

    // Whether a point has left the world.
    bool IsOutside(engine::Vector3 p) const;
    // The nearest point on the nearest road to `p` (p itself when there are no roads).
    engine::Vector3 NearestRoadPoint(engine::Vector3 p) const;
    // Checks everything now; returns how many things were put back.
    int CheckNow();

    void Update() override;

private:
    float sinceCheck_ = 0;
    // The copies a check walks, kept between checks so a check allocates nothing.
    std::vector<engine::Rigidbody*> bodies_;
    std::vector<engine::CharacterMotor*> walkers_;
};

}  // namespace game
