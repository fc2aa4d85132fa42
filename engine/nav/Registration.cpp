// Scene-data names of the navigation components.
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Registers the enum names during static initialisation; the bool exists only to run the lambda.
// The numbers must equal the C++ enumerators, as Drivable is 2 in both places, so reordering an
// enum means changing its table too.
static const bool navEnumNames = [] {
    RegisterEnum<NavArea>("NavArea", {{"NotWalkable", 0}, {"Walkable", 1}, {"Drivable", 2}});
    RegisterEnum<NavMeshSource::Shape>("NavMeshSourceShape",
                                       {{"Box", 0}, {"Plane", 1}, {"Triangles", 2}});
    RegisterEnum<NavMeshObstacle::Shape>("NavMeshObstacleShape", {{"Box", 0}, {"Capsule", 1}});
    return true;
}();

// The vertices and indices members are not listed, so these fields describe a box or plane fully
// but not a triangle list.
CD_REGISTER_COMPONENT(NavMeshSource) {
    type.Field("shape", &NavMeshSource::shape)
        .Field("area", &NavMeshSource::area)
        .Field("center", &NavMeshSource::center)
        .Field("size", &NavMeshSource::size);
}

// The strings are what scene data uses, so renaming one breaks existing scenes, while a C++ member
// can be renamed freely if its string stays.
CD_REGISTER_COMPONENT(NavMeshAgent) {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .Field("areaMask", &NavMeshAgent::areaMask)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

CD_REGISTER_COMPONENT(NavMeshObstacle) {
    type.Field("shape", &NavMeshObstacle::shape)
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height)
        .Field("carving", &NavMeshObstacle::carving);
}

// Both ways of placing an end are exposed; a local point has no effect once that end's transform
// is set.
CD_REGISTER_COMPONENT(OffMeshLink) {
    type.Field("startTransform", &OffMeshLink::startTransform)
        .Field("endTransform", &OffMeshLink::endTransform)
        .Field("start", &OffMeshLink::start)
        .Field("end", &OffMeshLink::end)
        .Field("bidirectional", &OffMeshLink::bidirectional)
        .Field("radius", &OffMeshLink::radius)
        .Field("area", &OffMeshLink::area);
}

}  // namespace engine
