#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/led_geometry.h"
#include "core/lighting.h"
#include "gradient/led_point_partition.h"

namespace lighting {

// A percentage across the effect's LEDs: those whose centres lie in the
// left part of the bar's own extent, as far as the percentage reaches
// along x, show the fill colour, the others the empty colour. The frame
// time is ignored. GetDuration() is the activity flag: 0 before SetColors
// and, for good, after the black frame that follows Hide.
class ProgressBarLighting : public Lighting {
public:
    ProgressBarLighting();

    // Makes the bar active.
    void SetColors(const RgbColor& fill, const RgbColor& empty);
    // Not range-checked here; shown from the next frame on.
    void SetProgress(int32_t percent);
    void Hide();

    // Both rebuild the points, and the next frame splits them anew at the
    // stored progress.
    void SetLedPositions(const LedPositions* positions) override;
    void SetLeds(int32_t count, const int32_t* ids) override;
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

private:
    void RebuildLedPoints();
    void BuildLedPoints();

    int32_t progress_ = 0;
    bool dirty_ = true;
    RgbColor fillColor_{0, 0, 0};
    RgbColor emptyColor_{0, 0, 0};
    // One point per record of an LED of the set, host records first, in
    // the order the last partition left them.
    std::vector<LedPoint> points_;
    // The first point that is not filled.
    std::size_t split_ = 0;
    BoundingBox bounds_{};
    bool hidden_ = false;
};

}  // namespace lighting
