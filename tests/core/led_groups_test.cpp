/*
 * Checks the fixed LED groups laid out around a host layout. LedGroups and FindLedGroup give each
 * group's ids, and IsLedGroupUsed decides whether an effect's LED set touches a group. The
 * BuildGroupNPositions functions place one group against a bounding box given as {left, top,
 * right, bottom}. PlaceLedGroups first finds the box of the host records' centres, then builds
 * each used group against that box and widens the combined box with the new centres.
 * ForEachLayoutRecord and LedRecordFilter then walk and filter the records that result.
 */
#include "core/led_groups.h"

#include <gtest/gtest.h>

#include <vector>

namespace lighting {
namespace {

// One expected LedPosition, field for field; doubles are compared for exact equality.
struct Expected {
    int32_t ledId;
    double top;
    double left;
    double height;
    double width;
};

// Count and order must match; each message names the expected LED so that a failure points at one
// record.
void ExpectRecords(const std::vector<LedPosition>& records, const std::vector<Expected>& expected) {
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].ledId, expected[i].ledId) << "record " << i;
        EXPECT_EQ(records[i].top, expected[i].top) << "LED " << expected[i].ledId;
        EXPECT_EQ(records[i].left, expected[i].left) << "LED " << expected[i].ledId;
        EXPECT_EQ(records[i].height, expected[i].height) << "LED " << expected[i].ledId;
        EXPECT_EQ(records[i].width, expected[i].width) << "LED " << expected[i].ledId;
    }
}

TEST(LedGroupsTest, TableHoldsTheThreeFixedGroups) {
    // Group 2 has no entry: the table holds groups 1, 3 and 4, and FindLedGroup(2) gives an empty
    // span.
    ASSERT_EQ(LedGroups().size(), 3u);
    const auto ids = [](int32_t group) {
        const std::span<const int32_t> found = FindLedGroup(group);
        return std::vector<int32_t>(found.begin(), found.end());
    };
    EXPECT_EQ(ids(1), (std::vector<int32_t>{148, 149, 150, 151, 189, 190}));
    EXPECT_EQ(ids(3), (std::vector<int32_t>{152, 153}));
    std::vector<int32_t> group4;
    for (int32_t id = 155; id <= 169; ++id) {
        group4.push_back(id);
    }
    EXPECT_EQ(ids(4), group4);
    EXPECT_TRUE(ids(2).empty());
}

TEST(LedGroupsTest, GroupIsUsedWhenTheLedSetSharesAnId) {
    struct Case {
        int32_t group;
        std::vector<int32_t> leds;
        bool used;
    };
    // A group is used when at least one of its ids is in the set: {1, 2, 190} uses group 1 through
    // 190, {1, 151} does not touch group 3, and an empty set, group 2 and group 0 are never used.
    const Case cases[] = {
        {1, {}, false},         {2, {148}, false},     {1, {1, 2, 190}, true}, {3, {1, 151}, false},  {4, {169}, true},
        {4, {154, 170}, false}, {3, {153, 200}, true}, {1, {149, 152}, true},  {0, {0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLedGroupUsed(c.group, c.leds), c.used) << "group " << c.group;
    }
}

TEST(LedGroupsTest, Group1StandsBelowTheBoxAgainstItsRightEdge) {
    // With right edge 100, LED 148's left is 100 - 10 = 90. With the host box below (right 95,
    // bottom 45) it becomes 85 and 141, so the group moves with the box's right and bottom edges.
    ExpectRecords(BuildGroup1Positions(BoundingBox{0, 0, 100, 50}), {
                                                                        {148, 146, 90, 10, 10},
                                                                        {149, 80, 90, 6, 10},
                                                                        {150, 95, 90, 10, 10},
                                                                        {151, 108, 70, 20, 10},
                                                                        {189, 110, 90, 10, 10},
                                                                        {190, 108, 75, 20, 5},
                                                                    });
}

TEST(LedGroupsTest, Group1IsNeverShiftedLeftOfZero) {
    const std::vector<LedPosition> records = BuildGroup1Positions(BoundingBox{0, 0, 20, 0});
    // With right edge 20 the lefts would be 10, 10, 10, -10, 10 and -5. The whole group moves
    // right by 10 so that the leftmost LED, 151, sits at 0, and the spacing is kept.
    const double lefts[] = {20, 20, 20, 0, 20, 5};
    ASSERT_EQ(records.size(), 6u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].left, lefts[i]) << "LED " << records[i].ledId;
    }
}

TEST(LedGroupsTest, Group3IsCentredOnTheSpanFromZeroToTheBoxWidth) {
    // Left 100 and right 500 give a width of 400, so the pair centres on 200, not on the box's own
    // middle at 300: the centres are 140 and 260, 120 apart. A box 30 wide puts LED 152's left at
    // 15 - 60 - 5 = -50, and unlike group 1 this group is not pulled back to zero.
    ExpectRecords(BuildGroup3Positions(BoundingBox{100, 0, 500, 40}),
                  {{152, 100, 135, 10, 10}, {153, 100, 255, 10, 10}});
    EXPECT_EQ(BuildGroup3Positions(BoundingBox{0, 0, 30, 0})[0].left, -50.0);
}

TEST(LedGroupsTest, Group4StandsRightOfTheBoxWithItsOwnTops) {
    // Lefts start 10 past the box's right edge (110), and LED 165 is 120 further right. Tops come
    // from the group's own layout: 155 at 0, 165 at 80.
    const std::vector<LedPosition> records = BuildGroup4Positions(BoundingBox{0, 0, 100, 50});
    ASSERT_EQ(records.size(), 15u);
    EXPECT_EQ(records[0].ledId, 155);
    EXPECT_EQ(records[0].left, 110.0);
    EXPECT_EQ(records[0].top, 0.0);
    EXPECT_EQ(records[10].ledId, 165);
    EXPECT_EQ(records[10].left, 230.0);
    EXPECT_EQ(records[10].top, 80.0);
    for (const LedPosition& record : records) {
        EXPECT_EQ(record.height, 20.0);
        EXPECT_EQ(record.width, 20.0);
    }
}

TEST(LedGroupsTest, PlacementWithoutHostRecordsUsesTheZeroBox) {
    const std::vector<int32_t> leds = {160};
    // Only LED 160 is in the set, so only group 4, the third slot, is built.
    const PlacedLedGroups placed = PlaceLedGroups(LedPositions{0, nullptr}, leds);
    EXPECT_TRUE(placed.groups[0].empty());
    EXPECT_TRUE(placed.groups[1].empty());
    ASSERT_EQ(placed.groups[2].size(), 15u);
    EXPECT_EQ(placed.groups[2].front().left, 10.0);
    EXPECT_EQ(placed.groups[2].back().left, 130.0);
    // The combined box is group 4's own centre span, 20 to 140 across and 10 to 90 down; with no
    // host records, the zero box adds no point of its own.
    EXPECT_EQ(placed.box, (BoundingBox{20, 10, 140, 90}));
}

TEST(LedGroupsTest, PlacementWithoutUsedGroupsKeepsTheHostBox) {
    static const LedPosition host[] = {{1, 0, 0, 10, 10}, {2, 40, 90, 10, 10}};
    const std::vector<int32_t> leds = {1, 7};
    const PlacedLedGroups placed = PlaceLedGroups(LedPositions{2, host}, leds);
    for (const auto& group : placed.groups) {
        EXPECT_TRUE(group.empty());
    }
    // No used group adds a point, so the box stays the span of the host centres, (5, 5) to (95,
    // 45).
    EXPECT_EQ(placed.box, (BoundingBox{5, 5, 95, 45}));
}

TEST(LedGroupsTest, EveryGroupIsPlacedAgainstTheHostBoxAndWidensTheCombinedBox) {
    // Host centres span (5, 5) to (95, 45})); LED 2 is not the effect's but
    // still counts.
    static const LedPosition host[] = {{1, 0, 0, 10, 10}, {2, 40, 90, 10, 10}};
    const std::vector<int32_t> leds = {1, 148, 152, 169};
    const PlacedLedGroups placed = PlaceLedGroups(LedPositions{2, host}, leds);
    // groups[0], [1] and [2] hold groups 1, 3 and 4 in that order; all three are placed against
    // the host box {5, 5, 95, 45}.
    ExpectRecords(placed.groups[0], {{148, 141, 85, 10, 10},
                                     {149, 75, 85, 6, 10},
                                     {150, 90, 85, 10, 10},
                                     {151, 103, 65, 20, 10},
                                     {189, 105, 85, 10, 10},
                                     {190, 103, 70, 20, 5}});
    ExpectRecords(placed.groups[1], {{152, 105, -20, 10, 10}, {153, 105, 100, 10, 10}});
    ASSERT_EQ(placed.groups[2].size(), 15u);
    EXPECT_EQ(placed.groups[2].front().left, 105.0);
    // Group 4's right column (left 225, width 20) and group 1's LED 148
    // (top 141, height 10) bound the box; group 3's LED 152 its left edge.
    EXPECT_EQ(placed.box, (BoundingBox{-15, 5, 235, 146}));
}

TEST(LedGroupsTest, PlacementOnAMeasuredHostIsThePlacementOnTheBlock) {
    static const LedPosition host[] = {{1, 0, 0, 10, 10}, {2, 40, 90, 10, 10}};
    const LedPositions blocks[] = {{0, nullptr}, {2, host}};
    const std::vector<int32_t> ledSets[] = {{160}, {1, 7}, {1, 148, 152, 169}};
    for (const LedPositions& block : blocks) {
        // MeasureHostLayout keeps a pointer to the block and its typical LED size, so placing
        // against the measured layout must give the same box and group sizes as placing against
        // the block itself.
        const HostLayout measured = MeasureHostLayout(block);
        EXPECT_EQ(measured.block, &block);
        EXPECT_EQ(measured.typicalLedSize, ComputeTypicalLedSize(block));
        for (const std::vector<int32_t>& leds : ledSets) {
            const PlacedLedGroups expected = PlaceLedGroups(block, leds);
            const PlacedLedGroups placed = PlaceLedGroups(measured, leds);
            EXPECT_EQ(placed.box, expected.box) << block.count << " records, first LED " << leds.front();
            for (std::size_t g = 0; g < placed.groups.size(); ++g) {
                EXPECT_EQ(placed.groups[g].size(), expected.groups[g].size());
            }
        }
    }
}

TEST(LedGroupsTest, LayoutWalkReadsHostRecordsThenGroupsInOrder) {
    // LED 152 appears both as a host record and in group 3, and LED 9 is not in the set.
    static const LedPosition host[] = {{152, 0, 0, 10, 10}, {9, 0, 0, 10, 10}};
    const std::vector<int32_t> leds = {148, 152};
    const LedPositions block{2, host};
    const PlacedLedGroups placed = PlaceLedGroups(block, leds);
    std::vector<int32_t> ids;
    ForEachLayoutRecord(block, placed, [&](const LedPosition& record) { ids.push_back(record.ledId); });
    // Host records come first, in stored order, whether or not the set holds them. Then group 1's
    // six LEDs and group 3's two follow; group 4 is absent because the set holds none of 155 to
    // 169.
    EXPECT_EQ(ids, (std::vector<int32_t>{152, 9, 148, 149, 150, 151, 189, 190, 152, 153}));
}

TEST(LedGroupsTest, RecordFilterTellsFirstRecordsFromRepeats) {
    const std::vector<int32_t> leds = {2, 5, 9};
    LedRecordFilter filter(leds);
    using Match = LedRecordFilter::Match;
    // Classify reports First the first time an id of the set is seen, Repeat on every later time,
    // and NotInSet for ids outside the set, whatever order the ids come in.
    EXPECT_EQ(filter.Classify(5), Match::First);
    EXPECT_EQ(filter.Classify(3), Match::NotInSet);
    EXPECT_EQ(filter.Classify(5), Match::Repeat);
    EXPECT_EQ(filter.Classify(9), Match::First);
    EXPECT_EQ(filter.Classify(10), Match::NotInSet);
    EXPECT_EQ(filter.Classify(2), Match::First);
    EXPECT_EQ(filter.Classify(2), Match::Repeat);
}

}  // namespace
}  // namespace lighting
