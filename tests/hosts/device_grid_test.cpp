// The example host keeps its own description of the device. It must put
// every LED in the cell the kit's LED grid gives it, or the visor and rain
// are drawn away from where they run, and it must know the kit's fixed
// groups to keep them out of its progress bar.
#include "examples/device_grid.h"

#include <gtest/gtest.h>

#include <set>

#include "core/led_grid.h"
#include "core/led_groups.h"

namespace {

TEST(DeviceGridTest, EveryLedSitsInItsGridCell) {
    const lighting::LedGrid grid = lighting::GetLedGrid();
    int32_t ids[kDeviceLedCount];
    const LedPositions* layout = BuildDeviceLayout(ids);
    ASSERT_EQ(layout->count, static_cast<int32_t>(grid.size()));
    std::set<int32_t> placed;
    for (int32_t i = 0; i < layout->count; ++i) {
        const LedPosition& record = layout->positions[i];
        EXPECT_EQ(record.ledId, ids[i]);
        ASSERT_TRUE(grid.contains(record.ledId)) << "LED " << record.ledId;
        const lighting::GridCell cell = grid.at(record.ledId);
        EXPECT_EQ(record.top, cell.row * 10.0) << "LED " << record.ledId;
        EXPECT_EQ(record.left, cell.column * 10.0) << "LED " << record.ledId;
        EXPECT_EQ(DeviceCellOf(record.ledId), cell.row * kGridColumns + cell.column);
        placed.insert(record.ledId);
    }
    EXPECT_EQ(placed.size(), grid.size());
    for (const int32_t absent : {0, 71, 112, 191, -1}) {
        EXPECT_EQ(DeviceCellOf(absent), -1) << "LED " << absent;
    }
}

TEST(DeviceGridTest, KnowsTheFixedGroupLeds) {
    std::set<int32_t> grouped;
    for (const auto& [group, ids] : lighting::LedGroups()) {
        grouped.insert(ids.begin(), ids.end());
    }
    for (int32_t id = -1; id <= kDeviceMaxLedId + 1; ++id) {
        EXPECT_EQ(IsFixedGroupLed(id) != 0, grouped.contains(id)) << "LED " << id;
    }
}

}  // namespace
