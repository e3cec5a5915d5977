#include "gradient/progress_bar_lighting.h"

#include <algorithm>

#include "core/led_groups.h"

namespace lighting {

ProgressBarLighting::ProgressBarLighting() { SetDuration(0); }

void ProgressBarLighting::SetColors(const RgbColor& fill, const RgbColor& empty) {
    fillColor_ = fill;
    emptyColor_ = empty;
    SetDuration(1);
}

void ProgressBarLighting::SetProgress(int32_t percent) {
    progress_ = percent;
    dirty_ = true;
}

void ProgressBarLighting::Hide() { hidden_ = true; }

void ProgressBarLighting::SetLedPositions(const LedPositions* positions) {
    Lighting::SetLedPositions(positions);
    RebuildLedPoints();
}

void ProgressBarLighting::SetLeds(int32_t count, const int32_t* ids) {
    Lighting::SetLeds(count, ids);
    RebuildLedPoints();
}

void ProgressBarLighting::RebuildLedPoints() {
    points_.clear();
    BuildLedPoints();
    // A host that sets a percentage and then moves its LEDs expects the
    // percentage to stay shown, not an empty bar until the next one.
    dirty_ = true;
}

void ProgressBarLighting::BuildLedPoints() {
    const LedPositions* host = Positions();
    const std::span<const int32_t> leds = Leds();
    if (host == nullptr || leds.empty()) {
        return;
    }
    // Only the group records are used; the bar's extent is that of its own
    // LEDs, not of the whole layout.
    const PlacedLedGroups placed = PlaceLedGroups(*host, leds);
    std::vector<Point> centers;
    // Every matching record gives a point, so an LED placed twice (by the
    // host and by its group) shows twice.
    ForEachLayoutRecord(*host, placed, [&](const LedPosition& record) {
        if (std::binary_search(leds.begin(), leds.end(), record.ledId)) {
            const Point center = GetLedCenter(record);
            points_.push_back(LedPoint{record.ledId, center});
            centers.push_back(center);
        }
    });
    if (!points_.empty()) {
        split_ = 0;
        bounds_ = ComputeBoundingBox(centers);
    }
}

void ProgressBarLighting::AppendFrame(int32_t /*timeMs*/, FrameRecords& out) {
    if (GetDuration() == 0 || points_.empty()) {
        return;
    }
    const std::span<LedColor> records = out.Extend(points_.size());
    if (hidden_) {
        for (std::size_t i = 0; i < points_.size(); ++i) {
            records[i] = LedColor{points_[i].ledId, 0, 0, 0};
        }
        SetDuration(0);
        return;
    }
    if (dirty_) {
        // This order of operations on purpose: progress 100 reaches maxX + 1
        // and so fills every LED, progress 0 none.
        const double threshold =
            ((bounds_.maxX - bounds_.minX) + 1.0) * static_cast<double>(progress_) / 100.0 + bounds_.minX;
        split_ = static_cast<std::size_t>(
            PartitionLedPoints(points_.begin(), points_.end(), IsBeforeThreshold{threshold}) - points_.begin());
        dirty_ = false;
    }
    // Two plain runs rather than a choice per LED.
    const std::size_t split = std::min(split_, points_.size());
    for (std::size_t i = 0; i < split; ++i) {
        records[i] = LedColor{points_[i].ledId, fillColor_.r, fillColor_.g, fillColor_.b};
    }
    for (std::size_t i = split; i < points_.size(); ++i) {
        records[i] = LedColor{points_[i].ledId, emptyColor_.r, emptyColor_.g, emptyColor_.b};
    }
}

}  // namespace lighting
