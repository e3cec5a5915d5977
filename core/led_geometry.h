#pragma once

#include <span>

#include "LightingBoundary.h"

namespace lighting {

// A position in the host's layout units; y grows downwards.
struct Point {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const Point&, const Point&) = default;
};

// The axis-aligned box of a set of points.
struct BoundingBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;

    friend bool operator==(const BoundingBox&, const BoundingBox&) = default;
};

// The records of a block; none for a count of 0 or less or a null array.
std::span<const LedPosition> RecordsOf(const LedPositions& block);

// (left + width × 0.5, top + height × 0.5).
Point GetLedCenter(const LedPosition& record);

// {0, 0, 0, 0} for no points. A coordinate that is not a number never
// replaces a bound.
BoundingBox ComputeBoundingBox(std::span<const Point> points);

// One step of ComputeBoundingBox: p, met after the points of box.
inline void WidenBoundingBox(BoundingBox& box, const Point& p) {
    if (p.x < box.minX) {
        box.minX = p.x;
    } else if (p.x > box.maxX) {
        box.maxX = p.x;
    }
    if (p.y < box.minY) {
        box.minY = p.y;
    } else if (p.y > box.maxY) {
        box.maxY = p.y;
    }
}

// (0, 0) for no points.
Point ComputeCentroid(std::span<const Point> points);

double ComputeDiagonal(const BoundingBox& box);

// The smaller of the geometric means of the heights and of the widths of
// every record of the block (the width mean when they are equal); 1.0 for
// an empty block. A size counts by its magnitude; a size of 0 makes its
// mean 0.
double ComputeTypicalLedSize(const LedPositions& block);

constexpr double DegreesToRadians(double degrees) { return degrees * 0.017453292519943295; }

// Degrees in [0, 360), counter-clockwise as the layout is seen (y grows
// downwards), 0 pointing right. A direction within a relative 10^-12 of a
// full turn gives 0.
double ComputeDirectionAngle(const Point& from, const Point& to);

// True iff min(|a|, |b|) >= |a - b| × 10^12: 0 equals only 0, and nothing
// equals NaN or an infinity.
bool IsAlmostEqual(double a, double b);

}  // namespace lighting
