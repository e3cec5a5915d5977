#include "effects/wave_arguments.h"

#include "core/saturating_cast.h"

namespace lighting {

WaveArguments ConvertWaveArguments(double width, double speed, int32_t seconds, int32_t repeatCount) {
    // NaN passes these tests and becomes 0 in the conversion.
    if (width < 0.0) {
        width = 0.0;
    }
    if (speed < 0.0) {
        speed = 0.0;
    }
    seconds = seconds < 0 ? 0 : seconds;
    // seconds × 1000 is exact in a double, so within the int32 range this is
    // the int32 product.
    return WaveArguments{
        SaturatingCast<int32_t>(width * 10.0),
        SaturatingCast<int32_t>(speed * 10.0),
        SaturatingCast<int32_t>(static_cast<double>(seconds) * 1000.0),
        repeatCount < 0 ? 0 : repeatCount,
    };
}

}  // namespace lighting
