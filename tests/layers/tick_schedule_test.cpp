#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "layers/tick_schedule.h"

namespace lighting::layers {
namespace {

using std::chrono::milliseconds;
using TimePoint = TickSchedule::TimePoint;

// Milliseconds on a steady clock of the test's own.
TimePoint At(int64_t ms) { return TimePoint(milliseconds(ms)); }

struct ScheduleCase {
    const char* name;
    // When each tick ends, in ms after the first one started at 0.
    std::vector<int64_t> tickEnds;
    // When each next tick starts.
    std::vector<int64_t> starts;
};

class TickScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(TickScheduleTest, Grid) {
    TickSchedule schedule(At(0));
    std::vector<int64_t> starts;
    for (const int64_t end : GetParam().tickEnds) {
        starts.push_back(std::chrono::duration_cast<milliseconds>(schedule.Next(At(end)).time_since_epoch()).count());
    }
    EXPECT_EQ(starts, GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickScheduleTest,
    ::testing::Values(ScheduleCase{"ShortTicks", {2, 43, 81}, {40, 80, 120}},
                      // Each wake-up 3 ms late: the lateness is not carried on.
                      ScheduleCase{"LateWakeUpsDoNotPushLaterDeadlines", {1, 44, 84, 124}, {40, 80, 120, 160}},
                      // A 100 ms tick: the next starts when it ends, and the grid starts
                      // afresh from there rather than catching up on the two it missed.
                      ScheduleCase{"OverrunStartsAtOnceWithoutMakingUp", {100, 101, 141}, {100, 140, 180}},
                      // A tick that ends exactly on its deadline waits for nothing.
                      ScheduleCase{"EndOnTheDeadline", {40, 41}, {40, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lighting::layers
