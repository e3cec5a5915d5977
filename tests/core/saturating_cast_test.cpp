#include "core/saturating_cast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace lighting {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Each row: what a plain conversion does where it is defined, the nearest
// limit where it is not.
TEST(SaturatingCast, TruncatesInRangeAndSaturatesOutside) {
    struct Row {
        double value;
        int32_t expected;
    };
    const Row rows[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {std::nan(""), 0},
        {kInf, std::numeric_limits<int32_t>::max()},
        {-kInf, std::numeric_limits<int32_t>::min()},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {2147483648.0, 2147483647},
        {-2147483648.0, std::numeric_limits<int32_t>::min()},
        {-2147483648.9, std::numeric_limits<int32_t>::min()},
        {1e300, std::numeric_limits<int32_t>::max()},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SaturatingCast<int32_t>(row.value), row.expected) << row.value;
    }
}

// INT64_MAX rounds up to 2^63 as a double, which a plain conversion cannot
// take: the limit must be the first double beyond the range.
TEST(SaturatingCast, SixtyFourBitLimitIsNotRoundedIntoRange) {
    constexpr double twoTo63 = 9223372036854775808.0;
    EXPECT_EQ(SaturatingCast<int64_t>(twoTo63), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(SaturatingCast<int64_t>(std::nextafter(twoTo63, 0.0)), int64_t{9223372036854774784});
    EXPECT_EQ(SaturatingCast<int64_t>(-twoTo63), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(SaturatingCast<uint8_t>(-1.0), 0);
    EXPECT_EQ(SaturatingCast<uint8_t>(255.5), 255);
    EXPECT_EQ(SaturatingCast<uint8_t>(256.0), 255);
    static_assert(SaturatingCast<int16_t>(40000.0) == 32767);
}

}  // namespace
}  // namespace lighting
