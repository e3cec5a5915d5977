/*
 * Checks that WrappingAdd and WrappingSubtract give exact results where these fit and wrapped
 * two's-complement results at the int32 and int64 limits. A static_assert checks that they also
 * work in constant expressions.
 */
#include "core/wrapping_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace lighting {
namespace {

// One case: both operands with the expected sum and difference.
template <class T>
struct Row {
    T a;
    T b;
    T sum;
    T difference;
};

// Exact where the result fits, two's-complement wrapped where it does not.
template <class T>
void ExpectRows(std::initializer_list<Row<T>> rows) {
    for (const Row<T>& row : rows) {
        EXPECT_EQ(WrappingAdd(row.a, row.b), row.sum) << row.a << " + " << row.b;
        EXPECT_EQ(WrappingSubtract(row.a, row.b), row.difference) << row.a << " - " << row.b;
    }
}

TEST(WrappingArithmetic, Int32WrapsAtBothLimits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // kMax + 1 wraps to kMin and kMin - 1 to kMax; 0 - kMin gives kMin because -kMin does not fit.
    ExpectRows<int32_t>({
        {5, 3, 8, 2},
        {-5, 3, -2, -8},
        {kMax, 1, kMin, kMax - 1},
        {kMin, 1, kMin + 1, kMax},
        {kMin, -1, kMax, kMin + 1},
        {kMax, kMax, -2, 0},
        {0, kMin, kMin, kMin},
    });
}

TEST(WrappingArithmetic, Int64WrapsAtBothLimits) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // kMax + kMin is exactly -1, and kMax - kMin is 2^64 - 1, which wraps to -1.
    ExpectRows<int64_t>({
        {5, 3, 8, 2},
        {kMax, 1, kMin, kMax - 1},
        {kMin, 1, kMin + 1, kMax},
        {kMax, kMin, -1, -1},
    });
}

// Usable where a constant is needed, as the player's elapsed time is.
static_assert(WrappingSubtract<int32_t>(std::numeric_limits<int32_t>::min(), 1) == std::numeric_limits<int32_t>::max());

}  // namespace
}  // namespace lighting
