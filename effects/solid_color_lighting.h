#pragma once

#include "core/color.h"
#include "core/lighting.h"

namespace lighting {

// One constant colour on every LED, once the host has given positions.
class SolidColorLighting : public Lighting {
public:
    // Takes c only if it is set.
    void SetColor(const Color& c);
    void AppendFrame(int32_t timeMs, FrameRecords& out) override;

private:
    Color color_{0, 0, 0, 255};
};

}  // namespace lighting
