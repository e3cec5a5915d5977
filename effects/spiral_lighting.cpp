#include "effects/spiral_lighting.h"

#include <cmath>

#include "core/led_groups.h"

namespace lighting {
namespace {

// The two LEDs in the middle of the device's grid.
constexpr int32_t kCenterLeds[] = {31, 43};

bool IsCenterLed(int32_t ledId) { return ledId == kCenterLeds[0] || ledId == kCenterLeds[1]; }

}  // namespace

void SpiralLighting::SetLedPositions(const LedPositions* positions) {
    Lighting::SetLedPositions(positions);
    points_.clear();
    RebuildGeometry();
}

void SpiralLighting::SetLeds(int32_t count, const int32_t* ids) {
    Lighting::SetLeds(count, ids);
    points_.clear();
    RebuildGeometry();
}

void SpiralLighting::RebuildGeometry() {
    if (Positions() == nullptr || !points_.empty()) {
        return;
    }
    const LedPositions& host = *Positions();
    const PlacedLedGroups placed = PlaceLedGroups(host, Leds());
    const Point min{placed.box.minX, placed.box.minY};

    std::vector<LedPoint> points;
    std::vector<Point> centers;
    ForEachEffectRecord(host, placed, Leds(), [&](const LedPosition& record, bool first) {
        const Point center = GetLedCenter(record);
        // Halves away from zero.
        const Point p{std::round(center.x - min.x), std::round(center.y - min.y)};
        if (first) {
            points.push_back(LedPoint{record.ledId, p, 0.0});
        }
        // Every record of a centre LED counts, also a repeated one.
        if (IsCenterLed(record.ledId)) {
            centers.push_back(p);
        }
    });
    center_ = ComputeCentroid(centers);
    for (LedPoint& led : points) {
        led.turn = ComputeDirectionAngle(center_, led.point) / 360.0;
    }
    points_ = std::move(points);
}

void SpiralLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    const int32_t duration = GetDuration();
    // The remainder in integers, then one double division. A duration of
    // 0 or less, which no creation function sets, stands still.
    const double phase =
        duration > 0 ? static_cast<double>(timeMs % duration) / static_cast<double>(duration) : 0.0;
    out.Reserve(out.Size() + points_.size());
    for (const LedPoint& led : points_) {
        const double a = led.turn;
        double d = (clockwise_ ? a : -a) + phase;
        if (d >= 1.0) {
            d -= 1.0;
        } else if (d < 0.0) {
            d += 1.0;
        }
        const RgbColor rgb = Transitions().GetColorAt(d).GetPremultipliedRgb();
        out.Append(LedColor{led.ledId, rgb.r, rgb.g, rgb.b});
    }
}

}  // namespace lighting
