/*
 * Turns a camera into planes and per-layer reaches, and files world boxes in a sparse grid that is
 * tested against them. MaySee rejects whole blocks and cells during a query, and Sees then settles
 * a single box. Insert, Move and Remove all go through Place and Unplace, which keep each item's
 * cell and slot in step with the list that holds its id. Cells and blocks are made on first use
 * and stay until Clear, so their indices remain valid while the vectors grow.
 */
#include "engine/render/VisibilityIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/runtime/Transform.h"

namespace engine {
namespace {

// Goes through the corners because a box is kept as centre and half-size: spans 0..2 and 4..6 give
// centre 3, half-size 3.
Bounds Union(const Bounds& a, const Bounds& b) {
    Vector3 lo = Vector3::Min(a.min(), b.min()), hi = Vector3::Max(a.max(), b.max());
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

uint64_t Key(int x, int z) {
    // Each half is cast to 32 bits unsigned first; otherwise a negative z would sign-extend over
    // the bits of x.
    return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(z);
}

int FloorDiv(int v, int d) {
    // Plain division rounds toward zero and would put cells -1 and 1 in the same block. Here, with
    // d = 8, -1 and -8 give -1, and -9 gives -2.
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// Smallest a·p over the box.
float MinDot(Vector3 a, const Bounds& b) {
    // The absolute values pick the lowest corner on each axis without visiting all eight. With a =
    // (1, 0, 0), centre x 5 and half-size 2, the result is 3.
    return Vector3::Dot(a, b.center) -
           (std::fabs(a.x) * b.extents.x + std::fabs(a.y) * b.extents.y +
            std::fabs(a.z) * b.extents.z);
}

}  // namespace

ViewVolume ViewVolume::Of(const Camera& camera) {
    ViewVolume v;
    const Transform* t = camera.transform();
    const Quaternion q = t->rotation();
    const Vector3 right = q * Vector3::right(), up = q * Vector3::up();
    v.eye = t->position();
    v.forward = q * Vector3::forward();
    v.spherical = camera.layerCullSpherical;
    v.layers = static_cast<uint32_t>(camera.cullingMask.value);
    for (int i = 0; i < 32; ++i) {
        float d = camera.layerCullDistances[static_cast<size_t>(i)];
        // Zero or less means the layer has no cull distance of its own.
        v.reach[i] = d > 0 ? d : std::numeric_limits<float>::infinity();
    }
    const float halfH = camera.orthographic ? camera.orthographicSize
                                            : std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    // In perspective these are half-sizes at depth 1, in orthographic mode world units. A 60°
    // field of view gives halfH of about 0.577.
    const float halfW = halfH * camera.aspect();
    // In view space (x right, y up, z forward) a point is out when z < near, z > far, or beyond
    // a side: x > z·halfW (x > halfW when orthographic), and so on. Written as planes over
    // world points p with a·p + d > 0 outside.
    auto plane = [&](int i, Vector3 a, float beyond) {
        v.normal[i] = a;
        v.offset[i] = -Vector3::Dot(a, v.eye) - beyond;
    };
    // With the near plane at 0.3, a point at depth 0.1 gives -0.1 + 0.3 = 0.2, which is above zero
    // and so outside.
    plane(0, v.forward * -1.0f, -camera.nearClipPlane);
    plane(1, v.forward, camera.farClipPlane);
    if (camera.orthographic) {
        plane(2, right, halfW);
        plane(3, right * -1.0f, halfW);
        plane(4, up, halfH);
        plane(5, up * -1.0f, halfH);
    } else {
        // The side normals are not unit length, so the sum is not a true distance; its sign tells
        // the side. With halfH 0.577, a point 6 up at depth 10 gives about 0.23 and is outside.
        plane(2, right - v.forward * halfW, 0);
        plane(3, right * -1.0f - v.forward * halfW, 0);
        plane(4, up - v.forward * halfH, 0);
        plane(5, up * -1.0f - v.forward * halfH, 0);
    }
    return v;
}

bool ViewVolume::MaySee(const Bounds& box, uint32_t boxLayers) const {
    const uint32_t shown = boxLayers & layers;
    if (shown == 0) return false;
    // A little slack: the exact test of each box decides, this one must never leave one out.
    constexpr float kSlack = 0.05f;
    for (int i = 0; i < 6; ++i)
        if (MinDot(normal[i], box) + offset[i] > kSlack) return false;
    float farthest = 0;
    // Each step clears the lowest set bit. The largest reach among the shown layers counts, since
    // the box may hold items of any of them.
    for (uint32_t bits = shown; bits; bits &= bits - 1) {
        farthest = std::max(farthest, reach[std::countr_zero(bits)]);
        if (std::isinf(farthest)) return true;
    }
    // Cull distances are measured to a box's centre, which lies in the box: the box's nearest
    // point is at least as close.
    if (spherical) {
        // Clamping the eye into the box gives its nearest point, or the eye itself when it is
        // inside.
        Vector3 lo = box.min(), hi = box.max();
        Vector3 nearest = Vector3::Max(lo, Vector3::Min(eye, hi));
        return (nearest - eye).magnitude() <= farthest + kSlack;
    }
    return MinDot(forward, box) - Vector3::Dot(forward, eye) <= farthest + kSlack;
}

bool ViewVolume::Sees(const Bounds& box, int layer) const {
    const int l = layer & 31;
    if (!(layers >> l & 1u)) return false;
    if (!std::isinf(reach[l])) {
        // Reach is measured to the centre, so a box whose near side is within reach is still out
        // when its centre is beyond it.
        const Vector3 toCentre = box.center - eye;
        const float d = spherical ? toCentre.magnitude() : Vector3::Dot(toCentre, forward);
        if (d > reach[l]) return false;
    }
    // Out when every corner lies outside one plane: when the nearest corner does.
    for (int i = 0; i < 6; ++i)
        if (MinDot(normal[i], box) + offset[i] > 0) return false;
    return true;
}

// Takes a freed id before growing the list, so a caller must forget an id once it has removed it.
VisibilityIndex::Id VisibilityIndex::Insert(const Bounds& box, int layer, uint32_t payload) {
    Id id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<Id>(items_.size());
        items_.emplace_back();
    }
    Item& item = items_[id];
    item.payload = payload;
    item.live = true;
    ++live_;
    Place(id, box, layer);
    return id;
}

void VisibilityIndex::Move(Id id, const Bounds& box, int layer) {
    if (id >= items_.size() || !items_[id].live) return;
    // The old place must be left first, because Place overwrites the cell and slot that Unplace
    // needs. Id and payload stay the same.
    Unplace(id);
    Place(id, box, layer);
}

void VisibilityIndex::Remove(Id id) {
    // The live test also stops a second Remove from putting the same id on the free list twice.
    if (id >= items_.size() || !items_[id].live) return;
    Unplace(id);
    items_[id].live = false;
    free_.push_back(id);
    --live_;
}

// Ids start again from 0 afterwards, so an old id may come to name a different box.
void VisibilityIndex::Clear() {
    items_.clear();
    free_.clear();
    wide_.clear();
    cells_.clear();
    blocks_.clear();
    cellOf_.clear();
    blockOf_.clear();
    live_ = 0;
}

uint32_t VisibilityIndex::CellAt(int x, int z) {
    // The size before the append is the new cell's index, so the map entry is right once the cell
    // is added below.
    auto [it, added] = cellOf_.try_emplace(Key(x, z), static_cast<uint32_t>(cells_.size()));
    if (!added) return it->second;
    const int bx = FloorDiv(x, kCellsPerBlock), bz = FloorDiv(z, kCellsPerBlock);
    auto [bit, newBlock] = blockOf_.try_emplace(Key(bx, bz), static_cast<uint32_t>(blocks_.size()));
    if (newBlock) blocks_.emplace_back();
    Cell& cell = cells_.emplace_back();
    cell.block = bit->second;
    blocks_[bit->second].cells.push_back(it->second);
    return it->second;
}

void VisibilityIndex::Place(Id id, const Bounds& box, int layer) {
    Item& item = items_[id];
    const uint32_t bit = 1u << (layer & 31);
    const bool finite = std::isfinite(box.center.x) && std::isfinite(box.center.z) &&
                        std::isfinite(box.extents.x) && std::isfinite(box.extents.z);
    // The finite test comes first, and the limit on the centre keeps the later conversion to int
    // in range. A half-size of exactly 16 still fits a cell.
    if (!finite || box.extents.x > kCell * 0.5f || box.extents.z > kCell * 0.5f ||
        std::fabs(box.center.x) > 1e8f || std::fabs(box.center.z) > 1e8f) {
        item.cell = -1;
        item.slot = static_cast<uint32_t>(wide_.size());
        wide_.push_back(id);
        return;
    }
    // floor keeps negative positions apart: x = 70 falls in cell 2, x = -5 in cell -1.
    const int x = static_cast<int>(std::floor(box.center.x / kCell));
    const int z = static_cast<int>(std::floor(box.center.z / kCell));
    const uint32_t c = CellAt(x, z);
    // Take these references after CellAt, which may grow both vectors and move their contents.
    Cell& cell = cells_[c];
    Block& block = blocks_[cell.block];
    // An emptied cell still has its old box and layers, so the first box in replaces them instead
    // of joining them.
    cell.box = cell.items.empty() ? box : Union(cell.box, box);
    cell.layers = cell.items.empty() ? bit : cell.layers | bit;
    block.box = block.count == 0 ? box : Union(block.box, box);
    block.layers = block.count == 0 ? bit : block.layers | bit;
    ++block.count;
    item.cell = static_cast<int32_t>(c);
    item.slot = static_cast<uint32_t>(cell.items.size());
    cell.items.push_back(id);
}

void VisibilityIndex::Unplace(Id id) {
    Item& item = items_[id];
    std::vector<Id>& list = item.cell < 0 ? wide_ : cells_[static_cast<size_t>(item.cell)].items;
    // Swap the last one into the freed place.
    const Id last = list.back();
    list[item.slot] = last;
    // The moved id must learn its new slot, or its own removal would take out the wrong entry.
    // When id is itself the last one, this changes nothing.
    items_[last].slot = item.slot;
    list.pop_back();
    if (item.cell >= 0) --blocks_[cells_[static_cast<size_t>(item.cell)].block].count;
    item.cell = -1;
}

}  // namespace engine
