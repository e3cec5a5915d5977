#pragma once

#include "core/lighting.h"

namespace lighting {

// Every LED shows the colour of the keyframes at the phase of a period of
// GetDuration() ms that repeats for ever.
class GradientLighting : public Lighting {
public:
    // Empty for a duration of 0 or less, which no creation function sets.
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;
};

}  // namespace lighting
