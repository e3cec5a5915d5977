/*
 * Builds two host LED layouts as function-local statics: the device's LED grid and a 100 x 100
 * square. Each BenchLayout derives its ids, its span in cells and a block pointing at its own
 * records from those records. UseLayout hands one layout's block to both effect libraries and
 * remembers which layout it passed.
 */
#include "bench/bench_layouts.h"

#include <algorithm>
#include <utility>

#include "OrvoVask.h"
#include "TarvexVask.h"
#include "core/led_grid.h"

namespace lighting::bench {
namespace {

constexpr double kCellSize = 10.0;

LedPosition Cell(int32_t id, int32_t row, int32_t column) {
    // Row scales to the first coordinate and column to the second, e.g. row 2, column 3 gives 20,
    // 30.
    return LedPosition{id, row * kCellSize, column * kCellSize, kCellSize, kCellSize};
}

std::vector<LedPosition> KeyboardRecords() {
    std::vector<LedPosition> records;
    for (const auto& [id, cell] : GetLedGrid()) {
        records.push_back(Cell(id, cell.row, cell.column));
    }
    // The grid is a hash map; sorted, the layout is the same in every run.
    std::sort(records.begin(), records.end(),
              [](const LedPosition& a, const LedPosition& b) { return a.ledId < b.ledId; });
    return records;
}

std::vector<LedPosition> SquareRecords() {
    constexpr int32_t kSide = 100;
    constexpr int32_t kFirstId = 1001;
    std::vector<LedPosition> records;
    records.reserve(kSide * kSide);
    for (int32_t row = 0; row < kSide; ++row) {
        for (int32_t column = 0; column < kSide; ++column) {
            // Ids run 1001 + row * 100 + column, e.g. row 1, column 5 is 1106 and the last cell is
            // 11000.
            records.push_back(Cell(kFirstId + row * kSide + column, row, column));
        }
    }
    return records;
}

const BenchLayout* currentLayout = nullptr;

}  // namespace

BenchLayout::BenchLayout(std::string layoutName, std::vector<LedPosition> layoutRecords)
    : name(std::move(layoutName)), records(std::move(layoutRecords)) {
    double left = records.empty() ? 0.0 : records.front().left;
    double right = left;
    for (const LedPosition& record : records) {
        ids.push_back(record.ledId);
        left = std::min(left, record.left);
        right = std::max(right, record.left);
    }
    // The square's left values span 0 to 990, so (990 - 0) / 10 + 1 = 100; no records gives 1.
    columns = static_cast<int32_t>((right - left) / kCellSize) + 1;
    block.count = static_cast<int32_t>(records.size());
    // Points into records, so it stays valid only while the layout keeps its address.
    block.positions = records.data();
}

const BenchLayout& KeyboardLayout() {
    static const BenchLayout layout("keyboard", KeyboardRecords());
    return layout;
}

const BenchLayout& SquareLayout() {
    static const BenchLayout layout("10000", SquareRecords());
    return layout;
}

void UseLayout(const BenchLayout& layout) {
    // Comparing addresses skips a repeat broadcast and the rebuild it would cost.
    if (currentLayout == &layout) {
        return;
    }
    OrvoVaskSetLedPositions(&layout.block);
    TarvexVaskSetLedPositions(&layout.block);
    currentLayout = &layout;
}

}  // namespace lighting::bench
