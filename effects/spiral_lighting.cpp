#include "effects/spiral_lighting.h"

#include <algorithm>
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
    RebuildGeometry();
}

void SpiralLighting::SetLeds(int32_t count, const int32_t* ids) {
    Lighting::SetLeds(count, ids);
    RebuildGeometry();
}

void SpiralLighting::RebuildGeometry() {
    // The order goes with the points: neither may outlive the other.
    points_.clear();
    byTurn_.clear();
    unordered_.clear();
    if (Positions() == nullptr) {
        return;
    }
    const LedPositions& host = *Positions();
    const PlacedLedGroups placed = PlaceLedGroups(host, Leds());
    const Point min{placed.box.minX, placed.box.minY};

    std::vector<PlacedSpiralLed> points;
    std::vector<Point> centers;
    ForEachEffectRecord(host, placed, Leds(), [&](const LedPosition& record, bool first) {
        const Point center = GetLedCenter(record);
        // Halves away from zero.
        const Point p{std::round(center.x - min.x), std::round(center.y - min.y)};
        if (first) {
            points.push_back(PlacedSpiralLed{record.ledId, p, 0.0});
        }
        // Every record of a centre LED counts, also a repeated one.
        if (IsCenterLed(record.ledId)) {
            centers.push_back(p);
        }
    });
    center_ = ComputeCentroid(centers);
    std::vector<TurnOrder> byTurn;
    std::vector<uint32_t> unordered;
    for (std::size_t i = 0; i < points.size(); ++i) {
        PlacedSpiralLed& led = points[i];
        led.turn = ComputeDirectionAngle(center_, led.point) / 360.0;
        if (std::isnan(led.turn)) {
            unordered.push_back(static_cast<uint32_t>(i));
        } else {
            byTurn.push_back(TurnOrder{led.turn, static_cast<uint32_t>(i), led.ledId});
        }
    }
    std::ranges::stable_sort(byTurn, {}, &TurnOrder::turn);
    points_ = std::move(points);
    byTurn_ = std::move(byTurn);
    unordered_ = std::move(unordered);
}

double SpiralLighting::PositionAt(double turn, double phase) const {
    double d = (clockwise_ ? turn : -turn) + phase;
    if (d >= 1.0) {
        d -= 1.0;
    } else if (d < 0.0) {
        d += 1.0;
    }
    return d;
}

void SpiralLighting::ColorInOrder(std::ptrdiff_t first, std::ptrdiff_t last, std::ptrdiff_t step, double phase,
                                  std::span<LedColor> records) const {
    const ColorTransitionList& list = Transitions();
    const std::vector<ColorTransition>& keyframes = list.GetTransitions();
    std::size_t next = 0;
    double previous = -1.0;
    for (std::ptrdiff_t k = first; k != last; k += step) {
        const TurnOrder& entry = byTurn_[static_cast<std::size_t>(k)];
        const double d = PositionAt(entry.turn, phase);
        if (d >= previous) {
            // Ascending: the keyframe the lookup would find lies at or after
            // the last one.
            while (next < keyframes.size() && keyframes[next].position < d) {
                ++next;
            }
        } else {
            // Out of order (the last bit of a sum at the turn's edge): the
            // plain lookup.
            next = list.FindNext(d);
        }
        previous = d;
        const RgbColor rgb = list.GetColorAt(d, next).GetPremultipliedRgb();
        records[entry.point] = LedColor{entry.ledId, rgb.r, rgb.g, rgb.b};
    }
}

void SpiralLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    const int32_t duration = GetDuration();
    // The remainder in integers, then one double division. A duration of
    // 0 or less, which no creation function sets, stands still.
    const double phase = duration > 0 ? static_cast<double>(timeMs % duration) / static_cast<double>(duration) : 0.0;
    // Written in layout order, though coloured in the order of positions.
    const std::span<LedColor> records = out.Extend(points_.size());
    const auto count = static_cast<std::ptrdiff_t>(byTurn_.size());
    if (clockwise_) {
        // Positions rise with the turn; the turns past 1 - phase wrap
        // round to the lowest positions.
        const auto wrap =
            std::ranges::partition_point(byTurn_, [&](const TurnOrder& entry) { return entry.turn + phase < 1.0; });
        const std::ptrdiff_t split = wrap - byTurn_.begin();
        ColorInOrder(split, count, 1, phase, records);
        ColorInOrder(0, split, 1, phase, records);
    } else {
        // Positions fall as the turn rises; the turns past the phase wrap
        // round to the highest positions.
        const auto wrap =
            std::ranges::partition_point(byTurn_, [&](const TurnOrder& entry) { return -entry.turn + phase >= 0.0; });
        const std::ptrdiff_t split = wrap - byTurn_.begin();
        ColorInOrder(split - 1, -1, -1, phase, records);
        ColorInOrder(count - 1, split - 1, -1, phase, records);
    }
    for (const uint32_t point : unordered_) {
        const RgbColor rgb = Transitions().GetColorAt(PositionAt(points_[point].turn, phase)).GetPremultipliedRgb();
        records[point] = LedColor{points_[point].ledId, rgb.r, rgb.g, rgb.b};
    }
}

}  // namespace lighting
