/*
 * Checks the LED geometry helpers: LED centres, bounding boxes, centroids, diagonals, degree
 * conversion, typical LED size, direction angles and a tolerant float compare. Rect builds a
 * record at the origin from a width and height. TypicalSize wraps a vector as the LedPositions
 * block that ComputeTypicalLedSize reads. The typical size is the smaller of two geometric means,
 * one of the widths and one of the heights, taken by magnitude. The tests expect it to match the
 * plain product root while that stays finite, and to avoid overflow and underflow beyond that.
 */
#include "core/led_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace lighting {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Record fields run id, y and x of the top-left corner, height, then width. The centre test shows
// the order: x is 20 + 6/2 = 23 and y is 10 + 4/2 = 12.
LedPosition Rect(double width, double height) { return LedPosition{1, 0.0, 0.0, height, width}; }

double TypicalSize(const std::vector<LedPosition>& records) {
    // Wraps the vector's storage without copying; the count is narrowed to int32.
    const LedPositions block{static_cast<int32_t>(records.size()), records.data()};
    return ComputeTypicalLedSize(block);
}

TEST(LedGeometryTest, LedCenterIsHalfTheSizeFromTheTopLeftCorner) {
    EXPECT_EQ(GetLedCenter(LedPosition{7, 10.0, 20.0, 4.0, 6.0}), (Point{23, 12}));
}

// A zero or negative count, or a null pointer, yields no records.
TEST(LedGeometryTest, RecordsOfAnEmptyOrNegativeOrNullBlockAreNone) {
    const LedPosition record = Rect(1, 1);
    EXPECT_TRUE(RecordsOf(LedPositions{0, &record}).empty());
    EXPECT_TRUE(RecordsOf(LedPositions{-3, &record}).empty());
    EXPECT_TRUE(RecordsOf(LedPositions{2, nullptr}).empty());
    EXPECT_EQ(RecordsOf(LedPositions{1, &record}).size(), 1u);
}

TEST(LedGeometryTest, BoundingBoxCoversThePoints) {
    // Boxes read min x, min y, max x, max y; for the three points that is -2, 0, 4, 7, and an
    // empty list gives a zero box.
    EXPECT_EQ(ComputeBoundingBox({}), (BoundingBox{0, 0, 0, 0}));
    const Point single[] = {{3, -2}};
    EXPECT_EQ(ComputeBoundingBox(single), (BoundingBox{3, -2, 3, -2}));
    const Point three[] = {{1, 5}, {-2, 7}, {4, 0}};
    EXPECT_EQ(ComputeBoundingBox(three), (BoundingBox{-2, 0, 4, 7}));
}

TEST(LedGeometryTest, BoundingBoxIgnoresCoordinatesThatAreNotNumbers) {
    // The NaN point is skipped rather than spoiling the minimum and maximum.
    const Point points[] = {{1, 1}, {kNaN, kNaN}, {2, 3}};
    EXPECT_EQ(ComputeBoundingBox(points), (BoundingBox{1, 1, 2, 3}));
}

TEST(LedGeometryTest, CentroidIsTheMeanPoint) {
    // An empty list gives the origin; otherwise (0+2+4)/3 = 2 and (0+0+6)/3 = 2.
    EXPECT_EQ(ComputeCentroid({}), (Point{0, 0}));
    const Point points[] = {{0, 0}, {2, 0}, {4, 6}};
    EXPECT_EQ(ComputeCentroid(points), (Point{2, 2}));
}

TEST(LedGeometryTest, DiagonalOfABox) { EXPECT_EQ(ComputeDiagonal(BoundingBox{0, 0, 3, 4}), 5.0); }

TEST(LedGeometryTest, DegreesToRadiansUsesTheDoubleNearestPiOver180) {
    // Exact equality: 180 degrees gives the double nearest pi.
    EXPECT_EQ(DegreesToRadians(180.0), 3.141592653589793);
    EXPECT_EQ(DegreesToRadians(90.0), 90.0 * 0.017453292519943295);
}

TEST(LedGeometryTest, TypicalLedSizeIsTheSmallerGeometricMean) {
    // An empty block has typical size 1. Rect(10, 6) gives 6 because the heights' mean is smaller.
    // In the pair, both means are 4, and one zero width makes its mean 0.
    EXPECT_EQ(ComputeTypicalLedSize(LedPositions{0, nullptr}), 1.0);
    EXPECT_EQ(TypicalSize({Rect(10, 6)}), 6.0);
    EXPECT_EQ(TypicalSize({Rect(20, 20)}), 20.0);
    EXPECT_EQ(TypicalSize({Rect(2, 4), Rect(8, 4)}), 4.0);
    EXPECT_EQ(TypicalSize({Rect(0, 5), Rect(3, 5)}), 0.0);
}

TEST(LedGeometryTest, TypicalLedSizeIsThePlainProductRootWhileThatStaysFinite) {
    // 50^3 then the cube root by pow(1/3) lands one bit below 50.
    const double plain = std::pow(50.0 * 50.0 * 50.0, 1.0 / 3.0);
    EXPECT_EQ(TypicalSize({Rect(50, 50), Rect(50, 50), Rect(50, 50)}), plain);
}

TEST(LedGeometryTest, TypicalLedSizeNeitherOverflowsNorUnderflows) {
    struct Case {
        int count;
        double size;
    };
    // 300 records of 50 would overflow a plain product and 300 of 0.01 would underflow. 5e-324 is
    // the smallest subnormal double. Each result need only match the size to a relative 1e-12.
    const Case cases[] = {{300, 50.0}, {300, 0.01}, {100000, 1e300}, {100000, 1e-300}, {3, 5e-324}, {2, 1e308}};
    for (const Case& c : cases) {
        const std::vector<LedPosition> records(static_cast<std::size_t>(c.count), Rect(c.size, c.size));
        const double size = TypicalSize(records);
        EXPECT_NEAR(size / c.size, 1.0, 1e-12) << c.count << " records of " << c.size;
    }
}

TEST(LedGeometryTest, TypicalLedSizeOfMixedSizesBeyondTheDoubleRange) {
    // The geometric mean of 1e300 and 1e-300 repeated is 1; the plain
    // product would reach infinity first.
    std::vector<LedPosition> records;
    for (int i = 0; i < 1000; ++i) {
        records.push_back(Rect(1e300, 1e300));
    }
    for (int i = 0; i < 1000; ++i) {
        records.push_back(Rect(1e-300, 1e-300));
    }
    EXPECT_NEAR(TypicalSize(records), 1.0, 1e-12);
}

TEST(LedGeometryTest, TypicalLedSizeCountsNegativeSizesByTheirMagnitude) {
    EXPECT_EQ(TypicalSize({Rect(-10, -6)}), 6.0);
    EXPECT_EQ(TypicalSize({Rect(-2, 4), Rect(8, -4)}), 4.0);
}

TEST(LedGeometryTest, TypicalLedSizeWithInfiniteOrMissingSizes) {
    // An infinite width leaves the heights' mean of 3 as the smaller. An infinite width alongside
    // a zero width gives 0, and NaN sizes give NaN.
    EXPECT_EQ(TypicalSize({Rect(kInf, 3)}), 3.0);
    EXPECT_EQ(TypicalSize({Rect(kInf, 0), Rect(2, 2)}), 0.0);
    EXPECT_TRUE(std::isnan(TypicalSize({Rect(kNaN, kNaN)})));
}

// Screen y grows downward, so (0, -1) is 90 degrees. A y of 1e-13 gives an angle within tolerance
// of 360, which comes back as 0. A y of 1e-9 is far enough to stay just under 360.
TEST(LedGeometryTest, DirectionAngleCountsCounterClockwiseOnScreen) {
    struct Case {
        Point to;
        double degrees;
    };
    const Case cases[] = {
        {{1, 0}, 0.0},   {{0, -1}, 90.0},   {{-1, 0}, 180.0},
        {{0, 1}, 270.0}, {{1, -1}, 45.0},   {{1, 1}, 315.0},
        {{0, 0}, 0.0},   {{1, 1e-13}, 0.0}, {{1, 1e-9}, 359.9999999427042},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeDirectionAngle({0, 0}, c.to), c.degrees) << "to (" << c.to.x << ", " << c.to.y << ")";
    }
    // The angle depends only on the offset: (1, -1) from (5, 5) is 45 degrees, as from the origin.
    EXPECT_EQ(ComputeDirectionAngle({5, 5}, {6, 4}), 45.0);
}

TEST(LedGeometryTest, AlmostEqualIsRelativeToTheSmallerMagnitude) {
    struct Case {
        double a;
        double b;
        bool equal;
    };
    // The tolerance lies between 1e-13 and 1e-11, scaled by the smaller magnitude. So 0 against
    // 1e-300 fails. Infinities and NaN never compare almost equal, while 360 and a value within
    // about 6e-12 of it do.
    const Case cases[] = {
        {0, 0, true},          {0, -0.0, true},    {1, 1 + 1e-13, true},
        {1, 1 + 1e-11, false}, {0, 1e-300, false}, {kInf, kInf, false},
        {kNaN, kNaN, false},   {kNaN, 1, false},   {360.0, 359.9999999999943, true},
        {-5, -5, true},        {5, -5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAlmostEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
}

}  // namespace
}  // namespace lighting
