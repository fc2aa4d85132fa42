#pragma once
// A grid over the ground plan of the boxes whose visibility is culled each frame, so a camera
// looks only at the parts of the world it may see: 32 m cells grouped in 256 m blocks, each
// with the box around what it holds and the layers found in it. Boxes wider than a cell sit in
// one list that every query returns. A query is conservative (it may return boxes the camera
// does not see, never leaves out one it sees); the caller makes the exact test.
//
// Boxes are binned by their centre. A cell's and a block's box only grow while they hold
// anything (boxes moving through stay within a cell's footprint plus their size) and start
// again when they empty.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

class Camera;

// What one camera may see, as planes and per-layer reach, for testing boxes in bulk.
struct ViewVolume {
    // Outside when a·p + d > 0 for every corner p of a box, for any one plane.
    Vector3 normal[6];
    float offset[6] = {};
    Vector3 eye, forward;
    bool spherical = false;
    uint32_t layers = 0;   // the culling mask
    float reach[32] = {};  // the layer's cull distance, or infinity

    static ViewVolume Of(const Camera& camera);
    // False only when no box on one of `layers` within `box` can be seen.
    bool MaySee(const Bounds& box, uint32_t layers) const;
    // Camera::CanSee for a world box on `layer`, from planes worked out once per view.
    bool Sees(const Bounds& box, int layer) const;
};

class VisibilityIndex {
public:
    using Id = uint32_t;
    static constexpr Id kNone = 0xffffffffu;
    static constexpr float kCell = 32.0f;
    static constexpr int kCellsPerBlock = 8;

    // Adds a box on `layer` carrying `payload` (handed back by queries).
    Id Insert(const Bounds& box, int layer, uint32_t payload);
    void Move(Id id, const Bounds& box, int layer);
    void Remove(Id id);
    void Clear();
    size_t size() const { return live_; }

    // Calls fn(payload) for every box the view may see (each once).
    template <typename F>
    void Query(const ViewVolume& view, F&& fn) const {
        for (Id id : wide_) fn(items_[id].payload);
        for (const Block& block : blocks_) {
            if (block.count == 0 || !view.MaySee(block.box, block.layers)) continue;
            for (uint32_t c : block.cells) {
                const Cell& cell = cells_[c];
                if (cell.items.empty() || !view.MaySee(cell.box, cell.layers)) continue;
                for (Id id : cell.items) fn(items_[id].payload);
            }
        }
    }

private:
    struct Item {
        uint32_t payload = 0;
        int32_t cell = -1;  // -1: in the wide list
        uint32_t slot = 0;  // place in its cell's (or the wide) list
        bool live = false;
    };
    struct Cell {
        Bounds box;
        uint32_t layers = 0;
        uint32_t block = 0;
        std::vector<Id> items;
    };
    struct Block {
        Bounds box;
        uint32_t layers = 0;
        uint32_t count = 0;  // boxes in its cells
        std::vector<uint32_t> cells;
    };
    void Place(Id id, const Bounds& box, int layer);
    void Unplace(Id id);
    uint32_t CellAt(int x, int z);

    std::vector<Item> items_;
    std::vector<Id> free_;
    std::vector<Id> wide_;
    std::vector<Cell> cells_;
    std::vector<Block> blocks_;
    std::unordered_map<uint64_t, uint32_t> cellOf_, blockOf_;
    size_t live_ = 0;
};

}  // namespace engine
