// The part of the physics world that keeps static colliders in compound objects per cell
// (StaticCell.h): joining and leaving a cell, moving within it, and the lazy builds.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticCell.h"

namespace engine {
namespace {

int CellCoordinate(float metres) {
    // Far-off or broken poses share the outermost cells rather than overflow.
    constexpr float kLimit = 1.0e6f;
    float cell = std::floor(metres / StaticCell::kSize);
    if (!(cell > -kLimit)) return -static_cast<int>(kLimit);
    if (!(cell < kLimit)) return static_cast<int>(kLimit);
    return static_cast<int>(cell);
}

}  // namespace

StaticCell::~StaticCell() = default;

StaticCellKey PhysicsWorld::CellKeyOf(const Collider* c) {
    btVector3 at = phys::ColliderWorldTransform(c).getOrigin();
    return {CellCoordinate(at.x()), CellCoordinate(at.z()), c->layer_};
}

void PhysicsWorld::JoinCell(Collider* c) {
    StaticCellKey key = CellKeyOf(c);
    auto& slot = cells_[key];
    if (!slot) {
        slot = std::make_unique<StaticCell>();
        slot->key = key;
    }
    StaticCell* cell = slot.get();
    cell->members.push_back(c);
    c->cell_ = cell;
    c->childIndex_ = -1;
    if (!cell->dirty) {
        cell->dirty = true;
        dirtyCells_.push_back(cell);
    }
}

void PhysicsWorld::LeaveCell(Collider* c) {
    StaticCell* cell = c->cell_;
    std::erase(cell->members, c);
    c->cell_ = nullptr;
    c->childIndex_ = -1;
    // At once: the compound must not keep a pointer to the collider's shape, which goes next.
    // The sync before the next step or query builds the cell again without it (whoever
    // removes a collider outside a sync marks the world changed, so queries sync first).
    if (cell->inWorld) {
        world_->removeCollisionObject(cell->object.get());
        cell->inWorld = false;
    }
    if (cell->object) cell->object->setCollisionShape(nullptr);
    cell->shape.reset();
    if (!cell->dirty) {
        cell->dirty = true;
        dirtyCells_.push_back(cell);
    }
}

void PhysicsWorld::MoveInCell(Collider* c) {
    StaticCell* cell = c->cell_;
    if (cell->dirty || !cell->shape || c->childIndex_ < 0 ||
        c->childIndex_ >= cell->shape->getNumChildShapes())
        return;  // the build to come reads the new pose
    cell->shape->updateChildTransform(c->childIndex_, phys::ColliderWorldTransform(c), true);
    if (cell->inWorld) world_->updateSingleAabb(cell->object.get());
}

void PhysicsWorld::BuildCells() {
    if (dirtyCells_.empty()) return;
    std::vector<StaticCell*> cells;
    cells.swap(dirtyCells_);
    for (StaticCell* cell : cells) BuildCell(cell);
}

void PhysicsWorld::BuildCell(StaticCell* cell) {
    cell->dirty = false;
    if (cell->inWorld) {
        world_->removeCollisionObject(cell->object.get());
        cell->inWorld = false;
    }
    if (cell->members.empty()) {
        cells_.erase(cell->key);
        return;
    }
    // Children in instance order, so the same scene gives the same compound every run.
    std::sort(cell->members.begin(), cell->members.end(), [](const Collider* a, const Collider* b) {
        return a->InstanceId() < b->InstanceId();
    });
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(cell->members.size()));
    int index = 0;
    for (Collider* c : cell->members) {
        // The cell sits at the origin: each child's transform is its world pose, as exact
        // as an object of its own.
        compound->addChildShape(phys::ColliderWorldTransform(c), c->shape_.get());
        c->childIndex_ = index++;
    }
    // Children added one by one leave a lopsided tree.
    if (btDbvt* tree = compound->getDynamicAabbTree()) tree->optimizeTopDown();
    if (!cell->object) {
        cell->object = std::make_unique<btCollisionObject>();
        cell->object->setUserIndex(phys::kStaticCellObject);
        cell->object->setUserPointer(cell);
        cell->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    cell->object->setCollisionShape(compound.get());
    cell->shape = std::move(compound);
    cell->object->setWorldTransform(btTransform::getIdentity());
    cell->object->setInterpolationWorldTransform(btTransform::getIdentity());
    world_->addCollisionObject(cell->object.get(), phys::kSolidGroup, btBroadphaseProxy::AllFilter);
    cell->inWorld = true;
    ++cellBuilds_;
    ++staticsAdded_;
    lastStaticStep_ = steps_;
}

void PhysicsWorld::ClearCells() {
    for (auto& [key, cell] : cells_)
        if (cell->inWorld && world_) world_->removeCollisionObject(cell->object.get());
    cells_.clear();
    dirtyCells_.clear();
}

}  // namespace engine
