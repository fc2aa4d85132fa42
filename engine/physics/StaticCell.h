#pragma once
// Static colliders grouped by area (not for game code). Bullet loops over every collision
// object each step (islands, activation, kinematic state) and its broadphase trees deepen with
// every object, so solid colliders without a rigid body do not get an object each: they are
// children of one compound object per cell of the ground plan and layer. A compound keeps a
// tree over its children, so rays and contacts still visit only the children near them, and
// the child index Bullet reports names the collider (PhysicsWorld::Resolve).
//
// A cell is built when the sync before a step or query finds it changed (a member came,
// went, moved to another cell or changed shape); a member moved within its cell is moved in
// place. Triggers and mesh colliders keep objects of their own.
#include <compare>
#include <memory>
#include <vector>

class btCompoundShape;
class btCollisionObject;

namespace engine {

class Collider;

struct StaticCellKey {
    int x = 0, z = 0;  // cell on the ground plan
    int layer = 0;     // one layer per cell, so the broadphase can still filter by layer
    auto operator<=>(const StaticCellKey&) const = default;
};

struct StaticCell {
    // Side of a cell in metres (four navigation tiles): few objects for Bullet to loop over
    // each step, while a cell built again stays quick.
    static constexpr float kSize = 307.2f;

    StaticCellKey key;
    std::vector<Collider*> members;  // after a build: by instance id, child index = position
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool dirty = false;  // queued for a build
    ~StaticCell();
};

}  // namespace engine
