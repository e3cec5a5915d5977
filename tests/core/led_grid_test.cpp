/*
 * Checks the table that GetLedGrid returns, which maps LED ids to grid cells: which ids it holds,
 * the cell of sample LEDs, how many LEDs each row has, which LEDs share the last column, and which
 * six ids IsExcludedGridLed reports. The last two tests check that GetLedGrid returns a copy that
 * callers may change freely. They also check that threads calling it at the same time each get all
 * 188 entries.
 */
#include "core/led_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace lighting {
namespace {

TEST(LedGridTest, HoldsIdsOneTo190ExceptTheTwoGaps) {
    const LedGrid grid = GetLedGrid();
    EXPECT_EQ(grid.size(), 188u);
    // The scan runs one past each end of 1..190, so ids -1, 0, 191 and 192 must be absent, as well
    // as the gaps 71 and 112; 190 ids less those two gaps gives the 188 above.
    for (int32_t id = -1; id <= 192; ++id) {
        const bool expected = id >= 1 && id <= 190 && id != 71 && id != 112;
        EXPECT_EQ(grid.contains(id), expected) << "id " << id;
    }
}

TEST(LedGridTest, PlacesKnownLedsInTheirCells) {
    struct Case {
        int32_t id;
        int32_t row;
        int32_t column;
    };
    // Some cells hold more than one LED: 152 and 153 share row 8, column 15, and 133, 154 and 171
    // share row 0, column 3. So the table maps each id to one cell, but a cell can hold several
    // ids.
    const Case cases[] = {
        {1, 1, 3},   {190, 1, 26}, {169, 0, 31}, {152, 8, 15}, {153, 8, 15}, {14, 2, 4},
        {94, 6, 18}, {133, 0, 3},  {154, 0, 3},  {171, 0, 3},  {72, 0, 18},  {97, 0, 19},
        {121, 1, 0}, {189, 4, 27}, {68, 6, 13},  {120, 6, 23}, {93, 5, 19},  {165, 8, 31},
    };
    const LedGrid grid = GetLedGrid();
    for (const Case& c : cases) {
        ASSERT_TRUE(grid.contains(c.id)) << "id " << c.id;
        EXPECT_EQ(grid.at(c.id).row, c.row) << "id " << c.id;
        EXPECT_EQ(grid.at(c.id).column, c.column) << "id " << c.id;
    }
}

TEST(LedGridTest, LeavesRowSevenEmptyAndCountsEachRow) {
    std::vector<int> perRow(9, 0);
    int32_t maxColumn = 0;
    for (const auto& [id, cell] : GetLedGrid()) {
        ASSERT_GE(cell.row, 0);
        ASSERT_LE(cell.row, 8);
        ASSERT_GE(cell.column, 0);
        ++perRow[cell.row];
        maxColumn = std::max(maxColumn, cell.column);
    }
    // 31+25+27+24+25+21+26+0+9 = 188, so every LED lies in rows 0 to 8 and none in row 7.
    EXPECT_EQ(perRow, (std::vector<int>{31, 25, 27, 24, 25, 21, 26, 0, 9}));
    EXPECT_EQ(maxColumn, 31);
}

TEST(LedGridTest, LastColumnHoldsOneLedInEveryOtherRow) {
    std::set<int32_t> lastColumn;
    for (const auto& [id, cell] : GetLedGrid()) {
        if (cell.column == 31) {
            lastColumn.insert(id);
        }
    }
    // Only ids 165 to 169 reach column 31, which is the largest column found above.
    EXPECT_EQ(lastColumn, (std::set<int32_t>{165, 166, 167, 168, 169}));
}

TEST(LedGridTest, ExcludesSixLedsOfRowZeroAndNoOther) {
    const std::set<int32_t> excluded = {72, 97, 133, 134, 135, 136};
    const LedGrid grid = GetLedGrid();
    for (int32_t id = -1; id <= 192; ++id) {
        // Ids outside the grid (-1, 0, 191, 192) and the gaps must also report false.
        EXPECT_EQ(IsExcludedGridLed(id), excluded.contains(id)) << "LED " << id;
    }
    // Each excluded id still has a cell in the grid, so exclusion is a separate test and not a
    // missing entry.
    for (const int32_t id : excluded) {
        ASSERT_TRUE(grid.contains(id)) << "LED " << id;
        EXPECT_EQ(grid.at(id).row, 0) << "LED " << id;
    }
}

TEST(LedGridTest, ChangingACopyLeavesLaterCopiesWhole) {
    // Erasing and overwriting entries in this copy must not reach the table that a later
    // GetLedGrid call returns.
    LedGrid copy = GetLedGrid();
    copy.erase(1);
    copy[190] = GridCell{7, 7};
    const LedGrid fresh = GetLedGrid();
    EXPECT_EQ(fresh.size(), 188u);
    EXPECT_EQ(fresh.at(190).row, 1);
    EXPECT_TRUE(fresh.contains(1));
}

TEST(LedGridTest, ThreadsThatAskTogetherAllGetTheWholeTable) {
    std::vector<std::size_t> sizes(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Each thread writes only its own slot, so the vector needs no lock.
        threads.emplace_back([&sizes, i] { sizes[i] = GetLedGrid().size(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(sizes, std::vector<std::size_t>(8, 188u));
}

}  // namespace
}  // namespace lighting
