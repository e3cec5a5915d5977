#pragma once

#include <memory>
#include <vector>

#include "LightingBoundary.h"

namespace lighting::fuzz {

// A host's layout block with the records it points to.
struct LayoutBlock {
    std::vector<LedPosition> cells;
    LedPositions block{0, nullptr};
};

// The layout one library holds. A library keeps the address of its block,
// so a block is freed only once the library has been handed the next one.
class LayoutSlot {
public:
    using SetFunction = void(LIGHTING_CALL*)(const LedPositions*);

    explicit LayoutSlot(SetFunction set) : set_(set) {}

    // next null hands the library a null layout.
    void Replace(std::unique_ptr<LayoutBlock> next) {
        set_(next == nullptr ? nullptr : &next->block);
        current_ = std::move(next);
    }

private:
    SetFunction set_;
    std::unique_ptr<LayoutBlock> current_;
};

}  // namespace lighting::fuzz
