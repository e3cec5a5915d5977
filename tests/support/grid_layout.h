#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "LightingBoundary.h"
#include "core/led_grid.h"

namespace lighting::test_support {

// Every LED of the grid as a 10 x 10 square at (pitch column, pitch row).
inline std::vector<LedPosition> GridCells(double pitch) {
    std::vector<LedPosition> result;
    for (const auto& [id, cell] : GetLedGrid()) {
        result.push_back(LedPosition{id, pitch * cell.row, pitch * cell.column, 10.0, 10.0});
    }
    return result;
}

// The grid's cells side by side: the device's matrix drawn as the host
// would. Static, since effects keep the block's address.
inline const LedPositions& GridLayout() {
    static const std::vector<LedPosition> records = GridCells(10.0);
    static const LedPositions block{static_cast<int32_t>(records.size()), records.data()};
    return block;
}

// The ids of the grid whose row, or column, is one of the given ones,
// ascending.
inline std::vector<int32_t> GridLedsWhere(const std::set<int32_t>& rows, const std::set<int32_t>& columns) {
    std::set<int32_t> ids;
    for (const auto& [id, cell] : GetLedGrid()) {
        if (rows.contains(cell.row) || columns.contains(cell.column)) {
            ids.insert(id);
        }
    }
    return {ids.begin(), ids.end()};
}

inline std::vector<int32_t> GridLedsInRows(const std::set<int32_t>& rows) { return GridLedsWhere(rows, {}); }
inline std::vector<int32_t> GridLedsInColumns(const std::set<int32_t>& columns) { return GridLedsWhere({}, columns); }

}  // namespace lighting::test_support
