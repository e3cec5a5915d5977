#pragma once

#include <cstdint>

#include "LightingBoundary.h"
#include "core/effect_registry.h"

namespace lighting {

// What a library hands out for an effect with nothing to show.
enum class EmptyFrame { CountZero, Null };

// The body of a library's frame export: the frame of a registered effect,
// or null for a negative time, an unknown effect or a lack of memory.
Frame* ExportFrame(EffectRegistry& registry, const void* effect, int32_t timeMs, EmptyFrame empty) noexcept;

}  // namespace lighting
