#include "core/led_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lighting {
namespace {

using SizeField = double LedPosition::*;

// Carries the product as a mantissa in [0.5, 1) and a separate power-of-two
// exponent, so that it neither overflows nor underflows however many
// records there are; the n-th root then splits the exponent into a whole
// part, applied exactly, and a fraction below 1.
double ScaledGeometricMean(std::span<const LedPosition> records, SizeField field) {
    double mantissa = 1.0;
    int64_t exponent = 0;
    for (const LedPosition& record : records) {
        const double value = std::fabs(record.*field);
        if (!std::isfinite(value)) {
            return value;
        }
        int valueExponent = 0;
        mantissa *= std::frexp(value, &valueExponent);
        int carry = 0;
        mantissa = std::frexp(mantissa, &carry);
        exponent += valueExponent + carry;
    }
    const auto n = static_cast<int64_t>(records.size());
    int64_t whole = exponent / n;
    int64_t rest = exponent % n;
    if (rest < 0) {
        whole -= 1;
        rest += n;
    }
    const double nd = static_cast<double>(n);
    const double root = std::pow(mantissa, 1.0 / nd) * std::exp2(static_cast<double>(rest) / nd);
    return std::ldexp(root, static_cast<int>(whole));
}

double GeometricMean(std::span<const LedPosition> records, SizeField field) {
    double product = 1.0;
    bool hasZero = false;
    for (const LedPosition& record : records) {
        const double value = std::fabs(record.*field);
        hasZero = hasZero || value == 0.0;
        product *= value;
    }
    if (hasZero) {
        return 0.0;
    }
    // The plain product in record order, then one pow: the wave truncates
    // this mean, so its last bit decides the LED unit.
    if (std::isfinite(product) && product > 0.0) {
        return std::pow(product, 1.0 / static_cast<double>(records.size()));
    }
    return ScaledGeometricMean(records, field);
}

}  // namespace

std::span<const LedPosition> RecordsOf(const LedPositions& block) {
    if (block.count <= 0 || block.positions == nullptr) {
        return {};
    }
    return {block.positions, static_cast<std::size_t>(block.count)};
}

Point GetLedCenter(const LedPosition& record) {
    return Point{record.left + record.width * 0.5, record.top + record.height * 0.5};
}

BoundingBox ComputeBoundingBox(std::span<const Point> points) {
    if (points.empty()) {
        return {};
    }
    BoundingBox box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points.subspan(1)) {
        WidenBoundingBox(box, p);
    }
    return box;
}

Point ComputeCentroid(std::span<const Point> points) {
    if (points.empty()) {
        return {};
    }
    Point sum{0.0, 0.0};
    for (const Point& p : points) {
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = static_cast<double>(points.size());
    return Point{sum.x / n, sum.y / n};
}

double ComputeDiagonal(const BoundingBox& box) {
    const double dx = box.maxX - box.minX;
    const double dy = box.maxY - box.minY;
    return std::sqrt(dx * dx + dy * dy);
}

double ComputeTypicalLedSize(const LedPositions& block) {
    const std::span<const LedPosition> records = RecordsOf(block);
    if (records.empty()) {
        return 1.0;
    }
    const double height = GeometricMean(records, &LedPosition::height);
    const double width = GeometricMean(records, &LedPosition::width);
    return height < width ? height : width;
}

double ComputeDirectionAngle(const Point& from, const Point& to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double radians = std::atan2(-dy, dx);
    // Times 360, then over 2π: this order, not a multiplication by 180/π,
    // fixes the last bit of every angle.
    double degrees = (radians * 360.0) / 6.283185307179586;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    return IsAlmostEqual(degrees, 360.0) ? 0.0 : degrees;
}

bool IsAlmostEqual(double a, double b) {
    return std::min(std::fabs(a), std::fabs(b)) >= std::fabs(a - b) * 1000000000000.0;
}

}  // namespace lighting
