#include "effects/gradient_lighting.h"

namespace lighting {

void GradientLighting::AppendFrame(int32_t timeMs, FrameRecords& out) {
    const int32_t duration = GetDuration();
    if (duration <= 0) {
        return;
    }
    // One integer remainder, then one double division: the recipes place
    // their keyframes on whole milliseconds, and this phase hits them
    // exactly.
    const int32_t remainder = timeMs % duration;
    const double phase = static_cast<double>(remainder) / static_cast<double>(duration);
    FillFrame(Leds(), Transitions().GetColorAt(phase).GetPremultipliedRgb(), out);
}

}  // namespace lighting
