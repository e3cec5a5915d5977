#include "core/lighting.h"

#include <algorithm>

namespace lighting {

void Lighting::SetLeds(int32_t count, const int32_t* ids) {
    leds_.clear();
    if (count <= 0) {
        return;
    }
    // A sorted vector is the ordered set the effects walk every frame.
    leds_.assign(ids, ids + count);
    std::sort(leds_.begin(), leds_.end());
    leds_.erase(std::unique(leds_.begin(), leds_.end()), leds_.end());
}

void Lighting::HandLedsTo(Lighting& inner) const {
    inner.SetLeds(static_cast<int32_t>(leds_.size()), leds_.data());
    inner.SetLedPositions(positions_);
}

std::vector<LedColor> Lighting::GetFrame(int32_t timeMs) {
    FrameRecords records;
    AppendFrame(timeMs, records);
    return std::vector<LedColor>(records.begin(), records.end());
}

void FillFrame(std::span<const int32_t> ids, const RgbColor& rgb, FrameRecords& out) {
    // Written through a span, a loop the compiler can widen.
    const std::span<LedColor> records = out.Extend(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        records[i] = LedColor{ids[i], rgb.r, rgb.g, rgb.b};
    }
}

}  // namespace lighting
