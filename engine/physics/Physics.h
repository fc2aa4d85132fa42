#pragma once
// Scene queries against the physics world: rays, overlaps and a sphere sweep, filtered by a
// layer mask and by whether triggers count. Results come in a stable order: by distance, then
// by the collider's instance id.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;  // valid until the collider is destroyed or disabled
    Rigidbody* rigidbody = nullptr;
};

struct Physics {
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = AllLayers & ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // What UseGlobal means.
    static bool queriesHitTriggers;
    // Queries see transforms moved from code after the next step or on the next frame; set
    // this (or call SyncTransforms) to have every query look at them first.
    static bool autoSyncTransforms;
    static void SyncTransforms();

    static std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity,
        uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray (nearest hit of each), sorted by distance.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity,
        uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the sphere, nearest centre first.
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
        uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // First collider a sphere moving along the ray touches (the hit distance is how far the
    // sphere's centre travelled). Overlaps at the start are not reported.
    static std::optional<RaycastHit> SphereCast(
        Vector3 origin, float radius, Vector3 direction, float maxDistance = Infinity,
        uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity() { return {0, -9.81f, 0}; }
};

}  // namespace engine
