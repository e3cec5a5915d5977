#pragma once

#include <span>

#include "LightingBoundary.h"

namespace lighting {

// A new Frame holding a copy of records (records null when there are
// none), or null when memory runs out; nothing is left allocated then.
Frame* NewFrame(std::span<const LedColor> records) noexcept;

// Releases a frame made by NewFrame; null is ignored.
void DeleteFrame(Frame* frame) noexcept;

}  // namespace lighting
