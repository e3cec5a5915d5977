/*
 * Checks the Lighting base class through ProbeLighting, a subclass that shows the LED set and the
 * positions pointer. It checks the empty starting state, how SetLeds sorts and dedupes ids, and
 * that durations and position pointers are stored as given. It also checks that transition lists
 * are copied, and that FillFrame adds records after what a frame already holds. The last test
 * reads the byte layout of LedPosition records.
 */
#include "core/lighting.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace lighting {
namespace {

// Shows the base fields that derived effects read.
class ProbeLighting : public Lighting {
public:
    // Paints every stored LED (1, 2, 3), so GetFrame's output reflects the LED set.
    void AppendFrame(int32_t /*timeMs*/, FrameRecords& out) override { FillFrame(Leds(), RgbColor{1, 2, 3}, out); }
    std::vector<int32_t> LedIds() const { return {Leds().begin(), Leds().end()}; }
    const LedPositions* StoredPositions() const { return Positions(); }
};

TEST(LightingTest, StartsEmpty) {
    ProbeLighting effect;
    EXPECT_TRUE(effect.LedIds().empty());
    EXPECT_EQ(effect.StoredPositions(), nullptr);
    EXPECT_EQ(effect.GetDuration(), 0);
    EXPECT_TRUE(effect.GetTransitions().IsEmpty());
    // With no LEDs the probe's AppendFrame adds nothing, so the frame at time 0 is empty.
    EXPECT_TRUE(effect.GetFrame(0).empty());
}

TEST(LightingTest, SetLedsKeepsEachIdOnceInAscendingOrder) {
    ProbeLighting effect;
    const int32_t ids[] = {5, 2, 5, -7, 2};
    // The repeated 5 and 2 collapse and the negative id is kept, sorting first; the next call
    // replaces the set rather than adding to it.
    effect.SetLeds(5, ids);
    EXPECT_EQ(effect.LedIds(), (std::vector<int32_t>{-7, 2, 5}));

    const int32_t replacement[] = {9};
    effect.SetLeds(1, replacement);
    EXPECT_EQ(effect.LedIds(), (std::vector<int32_t>{9}));
}

TEST(LightingTest, SetLedsWithoutACountEmptiesTheSetWithoutReadingIds) {
    ProbeLighting effect;
    const int32_t ids[] = {1, 2};
    for (const int32_t count : {0, -1}) {
        effect.SetLeds(2, ids);
        // A count of 0 or -1 with a null pointer must clear the set from the previous call without
        // reading ids.
        effect.SetLeds(count, nullptr);
        EXPECT_TRUE(effect.LedIds().empty()) << "count " << count;
    }
}

TEST(LightingTest, DurationIsStoredUnchecked) {
    ProbeLighting effect;
    effect.SetDuration(-5);
    EXPECT_EQ(effect.GetDuration(), -5);
}

TEST(LightingTest, TransitionsAreCopiedInAndOut) {
    ProbeLighting effect;
    ColorTransitionList list;
    list.Add({0.5, Color(1, 2, 3, 255)});
    effect.SetTransitions(list);
    // Adding to the caller's list after SetTransitions leaves the effect with one entry, so
    // SetTransitions stores a copy.
    list.Add({0.7, Color(4, 5, 6, 255)});
    EXPECT_EQ(effect.GetTransitions().Size(), 1u);

    // Clearing the list that GetTransitions returned leaves the effect's list whole, so the getter
    // also hands out a copy.
    ColorTransitionList copy = effect.GetTransitions();
    copy.Clear();
    EXPECT_EQ(effect.GetTransitions().Size(), 1u);

    effect.SetTransitions(copy);
    EXPECT_TRUE(effect.GetTransitions().IsEmpty());
}

TEST(LightingTest, PositionsPointerIsStoredNotRead) {
    ProbeLighting effect;
    const LedPositions layout{0, nullptr};
    // The layout's positions pointer is null, so the effect must store the pointer without reading
    // through it.
    effect.SetLedPositions(&layout);
    EXPECT_EQ(effect.StoredPositions(), &layout);
    effect.SetLedPositions(nullptr);
    EXPECT_EQ(effect.StoredPositions(), nullptr);
}

TEST(LightingTest, FillFrameAppendsOneRecordPerIdInOrder) {
    const int32_t ids[] = {3, 5, 9};
    FrameRecords records;
    // The record already in the list stays first; FillFrame only appends after it.
    records.Append(LedColor{1, 0, 0, 0});
    FillFrame(ids, RgbColor{7, 8, 9}, records);
    ASSERT_EQ(records.Size(), 4u);
    EXPECT_EQ(records[0].ledId, 1);
    for (std::size_t i = 1; i < records.Size(); ++i) {
        EXPECT_EQ(records[i].ledId, ids[i - 1]);
        EXPECT_EQ(records[i].r, 7);
        EXPECT_EQ(records[i].g, 8);
        EXPECT_EQ(records[i].b, 9);
    }
}

TEST(BoundaryRecordTest, LedPositionsAreReadAsFortyByteRecords) {
    const LedPosition records[2] = {{1, 0.0, 0.0, 1.0, 1.0}, {42, 12.5, 3.0, 4.0, 5.0}};
    const LedPositions layout{2, records};
    const auto* bytes = reinterpret_cast<const unsigned char*>(layout.positions);
    int32_t secondId = 0;
    double secondTop = 0.0;
    // The second record's id is read at byte 40 and its top at byte 48, so each record takes 40
    // bytes, with the top 8 bytes after the id.
    std::memcpy(&secondId, bytes + 40, sizeof secondId);
    std::memcpy(&secondTop, bytes + 48, sizeof secondTop);
    EXPECT_EQ(secondId, 42);
    EXPECT_EQ(secondTop, 12.5);
}

}  // namespace
}  // namespace lighting
