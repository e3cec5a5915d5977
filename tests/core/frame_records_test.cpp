// Built into the allocation test program, whose operator new counts and
// fails on demand.
#include "core/frame_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/frame_export.h"
#include "core/lighting.h"
#include "support/failing_allocator.h"

namespace lighting {
namespace {

using test_support::FailingAllocations;
using test_support::FailingAllocator;

// Counts allocations while it lives, failing none.
class CountedAllocations : public FailingAllocations {
public:
    // A limit of the largest int64 means allocations are counted but, in practice, never failed.
    CountedAllocations() : FailingAllocations(std::numeric_limits<int64_t>::max()) {}
};

// Reserves room for three records beyond those out already holds, then appends LEDs 4, 5 and 6.
class ThreeLeds : public Lighting {
public:
    void AppendFrame(int32_t /*timeMs*/, FrameRecords& out) override {
        out.Reserve(out.Size() + 3);
        for (const int32_t id : {4, 5, 6}) {
            out.Append(LedColor{id, id, 0, 255});
        }
    }
};

// Reserve, three Appends and Release together make one allocation. The records sit right after the
// Frame header in that block, and Release leaves the builder empty.
TEST(FrameRecordsTest, AReservedFrameIsOneBlockWithItsRecordsAfterTheFrame) {
    Frame* frame = nullptr;
    FrameRecords records;
    {
        const CountedAllocations counted;
        records.Reserve(3);
        for (const int32_t id : {7, 8, 9}) {
            records.Append(LedColor{id, 1, 2, 3});
        }
        frame = records.Release();
        EXPECT_EQ(counted.Asked(), 1);
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->count, 3);
    EXPECT_EQ(static_cast<void*>(frame->records), static_cast<void*>(frame + 1));
    EXPECT_EQ(frame->records[2].ledId, 9);
    EXPECT_EQ(frame->records[2].b, 3);
    EXPECT_TRUE(records.IsEmpty());
    DeleteFrame(frame);
}

// Reserved or not, an empty builder releases a Frame with count 0 and null records, which
// DeleteFrame frees.
TEST(FrameRecordsTest, AnEmptyFrameHasNoRecords) {
    for (const bool reserved : {false, true}) {
        FrameRecords records;
        if (reserved) {
            records.Reserve(8);
        }
        Frame* frame = records.Release();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->count, 0);
        EXPECT_EQ(frame->records, nullptr);
        DeleteFrame(frame);
    }
}

// The appended value is a reference into the builder's own block, which growth may reallocate. The
// test expects the copied value to survive.
TEST(FrameRecordsTest, GrowingKeepsTheRecordsAndClearingKeepsTheBlock) {
    FrameRecords records;
    for (int32_t id = 0; id < 100; ++id) {
        // Appending a record of its own block, as a merge may.
        records.Append(id == 0 ? LedColor{0, 0, 0, 0} : records[static_cast<std::size_t>(id - 1)]);
        records[static_cast<std::size_t>(id)].ledId = id;
    }
    ASSERT_EQ(records.Size(), 100u);
    for (std::size_t i = 0; i < records.Size(); ++i) {
        EXPECT_EQ(records[i].ledId, static_cast<int32_t>(i));
    }
    // Clear keeps the grown block, so refilling 100 records needs no allocation.
    records.Clear();
    const CountedAllocations counted;
    for (int32_t id = 0; id < 100; ++id) {
        records.Append(LedColor{id, 0, 0, 0});
    }
    EXPECT_EQ(counted.Asked(), 0);
}

// The creation's lock is released when its block ends, so the exports below can reach the effect.
TEST(FrameRecordsTest, ALackOfMemoryGivesNoFrameAndLeavesNothingAllocated) {
    EffectRegistry registry(nullptr, nullptr);
    const void* effect = nullptr;
    {
        CreatedEffect<ThreeLeds> created = registry.CreateAndRegisterEffect<ThreeLeds>();
        effect = created.effect;
    }
    for (const EmptyFrame empty : {EmptyFrame::CountZero, EmptyFrame::Null}) {
        // The first allocation of the export is the frame's block.
        const std::ptrdiff_t live = FailingAllocator::LiveBlocks();
        // With allocation made to fail, the export returns null in both empty-frame modes and
        // leaves no block behind. Once disarmed, the same export gives all three records.
        FailingAllocator::FailFrom(0, true);
        EXPECT_EQ(ExportFrame(registry, effect, 0, empty), nullptr);
        FailingAllocator::Disarm();
        EXPECT_EQ(FailingAllocator::LiveBlocks(), live);

        Frame* frame = ExportFrame(registry, effect, 0, empty);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->count, 3);
        DeleteFrame(frame);
        EXPECT_EQ(FailingAllocator::LiveBlocks(), live);
    }
}

// Even an empty frame needs a block for its header, so with no memory Release returns null.
TEST(FrameRecordsTest, ALackOfMemoryForAnEmptyFrameGivesNoFrame) {
    FrameRecords records;
    const FailingAllocations noMemory;
    EXPECT_EQ(records.Release(), nullptr);
}

}  // namespace
}  // namespace lighting
