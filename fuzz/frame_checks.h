#pragma once

#include <cstdint>

#include "LightingBoundary.h"

namespace lighting::fuzz {

// Aborts with what failed, so that the fuzzer keeps the input.
void Require(bool condition, const char* what);

// count records, null exactly when count is 0, every channel in 0..255.
void CheckRecords(int32_t count, const LedColor* records);

void CheckFrame(const Frame& frame);

}  // namespace lighting::fuzz
