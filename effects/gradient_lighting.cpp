#include "effects/gradient_lighting.h"

namespace lighting {

std::vector<LedColor> GradientLighting::GetFrame(int32_t timeMs) {
    const int32_t duration = GetDuration();
    if (duration <= 0) {
        return {};
    }
    // One integer remainder, then one double division: the recipes place
    // their keyframes on whole milliseconds, and this phase hits them
    // exactly.
    const int32_t remainder = timeMs % duration;
    const double phase = static_cast<double>(remainder) / static_cast<double>(duration);
    return FillFrame(Leds(), Transitions().GetColorAt(phase).GetPremultipliedRgb());
}

}  // namespace lighting
