#include "core/frame_records.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/frame_export.h"
#include "core/lighting.h"

// ThreadSanitizer's runtime brings its own allocation functions, which
// cannot be replaced; there the tests that count or fail allocations are
// skipped.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LIGHTING_OWN_ALLOCATOR 1
#endif
#endif

namespace {

#ifdef LIGHTING_OWN_ALLOCATOR
constexpr bool kCountsAllocations = false;
#else
constexpr bool kCountsAllocations = true;
#endif

thread_local int allocationsBeforeFailure = -1;
thread_local long liveBlocks = 0;
thread_local long allocations = 0;

}  // namespace

// The global allocation functions of this test program, counting the live
// blocks and failing the allocation an armed test asks for.
#ifndef LIGHTING_OWN_ALLOCATOR
#include "support/replaced_allocation.h"

void* ReplacedAllocate(std::size_t size) noexcept {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        return nullptr;
    }
    if (allocationsBeforeFailure > 0) {
        --allocationsBeforeFailure;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) {
        ++liveBlocks;
        ++allocations;
    }
    return block;
}

void ReplacedRelease(void* block) noexcept {
    if (block != nullptr) {
        --liveBlocks;
        std::free(block);
    }
}
#endif

namespace lighting {
namespace {

class ThreeLeds : public Lighting {
public:
    void AppendFrame(int32_t /*timeMs*/, FrameRecords& out) override {
        out.Reserve(out.Size() + 3);
        for (const int32_t id : {4, 5, 6}) {
            out.Append(LedColor{id, id, 0, 255});
        }
    }
};

TEST(FrameRecordsTest, AReservedFrameIsOneBlockWithItsRecordsAfterTheFrame) {
    if (!kCountsAllocations) {
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    }
    const long before = allocations;
    FrameRecords records;
    records.Reserve(3);
    for (const int32_t id : {7, 8, 9}) {
        records.Append(LedColor{id, 1, 2, 3});
    }
    Frame* frame = records.Release();
    EXPECT_EQ(allocations - before, 1);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->count, 3);
    EXPECT_EQ(static_cast<void*>(frame->records), static_cast<void*>(frame + 1));
    EXPECT_EQ(frame->records[2].ledId, 9);
    EXPECT_EQ(frame->records[2].b, 3);
    EXPECT_TRUE(records.IsEmpty());
    DeleteFrame(frame);
}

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
    records.Clear();
    const long before = allocations;
    for (int32_t id = 0; id < 100; ++id) {
        records.Append(LedColor{id, 0, 0, 0});
    }
    if (kCountsAllocations) {
        EXPECT_EQ(allocations - before, 0);
    }
}

TEST(FrameRecordsTest, ALackOfMemoryGivesNoFrameAndLeavesNothingAllocated) {
    if (!kCountsAllocations) {
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    }
    EffectRegistry registry(nullptr, nullptr);
    const void* effect = nullptr;
    {
        CreatedEffect<ThreeLeds> created = registry.CreateAndRegisterEffect<ThreeLeds>();
        effect = created.effect;
    }
    for (const EmptyFrame empty : {EmptyFrame::CountZero, EmptyFrame::Null}) {
        // The first allocation of the export is the frame's block.
        const long live = liveBlocks;
        allocationsBeforeFailure = 0;
        EXPECT_EQ(ExportFrame(registry, effect, 0, empty), nullptr);
        allocationsBeforeFailure = -1;
        EXPECT_EQ(liveBlocks, live);

        Frame* frame = ExportFrame(registry, effect, 0, empty);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->count, 3);
        DeleteFrame(frame);
        EXPECT_EQ(liveBlocks, live);
    }
}

TEST(FrameRecordsTest, ALackOfMemoryForAnEmptyFrameGivesNoFrame) {
    if (!kCountsAllocations) {
        GTEST_SKIP() << "the sanitizer's allocator is not replaced";
    }
    FrameRecords records;
    allocationsBeforeFailure = 0;
    EXPECT_EQ(records.Release(), nullptr);
    allocationsBeforeFailure = -1;
}

}  // namespace
}  // namespace lighting
