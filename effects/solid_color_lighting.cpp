#include "effects/solid_color_lighting.h"

namespace lighting {

void SolidColorLighting::SetColor(const Color& c) {
    if (c.IsSet()) {
        color_ = c;
    }
}

std::vector<LedColor> SolidColorLighting::GetFrame(int32_t /*timeMs*/) {
    // Only whether positions were given matters, not what they say.
    if (Positions() == nullptr || Leds().empty()) {
        return {};
    }
    return FillFrame(Leds(), color_.GetPremultipliedRgb());
}

}  // namespace lighting
