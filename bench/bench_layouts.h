#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LightingBoundary.h"

namespace lighting::bench {

// A host LED layout: the records, their ids and the block that points at
// them. Kept at a fixed address, since the libraries keep the block's
// address and not a copy.
struct BenchLayout {
    std::string name;
    std::vector<LedPosition> records;
    std::vector<int32_t> ids;
    LedPositions block{};
    // How many cells the layout spans from left to right.
    int32_t columns = 0;

    BenchLayout(std::string layoutName, std::vector<LedPosition> layoutRecords);
    BenchLayout(const BenchLayout&) = delete;
    BenchLayout& operator=(const BenchLayout&) = delete;

    int32_t Count() const { return static_cast<int32_t>(ids.size()); }
};

// The device's 188 LEDs, one 10 x 10 rectangle per cell of the LED grid;
// ids that share a cell share its rectangle.
const BenchLayout& KeyboardLayout();

// 10,000 LEDs in a 100 x 100 square of 10 x 10 cells, ids from 1001 on so
// that none belongs to an LED group with default positions.
const BenchLayout& SquareLayout();

// Makes layout the current one of both effect libraries, unless it is
// already. Every registered effect rebuilds its geometry then, so callers
// switch outside the timed loop.
void UseLayout(const BenchLayout& layout);

}  // namespace lighting::bench
