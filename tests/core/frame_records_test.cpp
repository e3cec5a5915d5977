#include "core/frame_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/frame_capture.h"

namespace lighting {
namespace {

TEST(NewFrameTest, NoRecordsGiveAFrameOfCountZeroWithoutRecords) {
    Frame* frame = NewFrame({});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->count, 0);
    EXPECT_EQ(frame->records, nullptr);
    DeleteFrame(frame);
}

TEST(NewFrameTest, CopiesEveryRecordInOrder) {
    std::vector<LedColor> records = {{7, 1, 2, 3}, {-2, 255, 0, 9}, {7, 0, 0, 0}};
    Frame* frame = NewFrame(records);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->count, 3);
    ASSERT_NE(frame->records, nullptr);
    EXPECT_NE(frame->records, records.data());
    records[0] = {0, 0, 0, 0};
    EXPECT_EQ(std::vector<LedColor>(frame->records, frame->records + frame->count),
              (std::vector<LedColor>{{7, 1, 2, 3}, {-2, 255, 0, 9}, {7, 0, 0, 0}}));
    DeleteFrame(frame);
}

TEST(DeleteFrameTest, NullIsIgnored) { DeleteFrame(nullptr); }

}  // namespace
}  // namespace lighting
