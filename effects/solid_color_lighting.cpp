#include "effects/solid_color_lighting.h"

namespace lighting {

void SolidColorLighting::SetColor(const Color& c) {
    if (c.IsSet()) {
        color_ = c;
    }
}

void SolidColorLighting::AppendFrame(int32_t /*timeMs*/, FrameRecords& out) {
    // Only whether positions were given matters, not what they say.
    if (Positions() == nullptr || Leds().empty()) {
        return;
    }
    FillFrame(Leds(), color_.GetPremultipliedRgb(), out);
}

}  // namespace lighting
