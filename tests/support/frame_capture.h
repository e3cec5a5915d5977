#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "LightingBoundary.h"

namespace lighting::test_support {

// id, r, g, b: compares and prints as one value.
using LedRecord = std::array<int32_t, 4>;

// The records of one frame pulled through the handle, which is released
// again; nothing when the library answers null.
inline std::optional<std::vector<LedRecord>> CaptureFrame(const EffectHandle* handle, int32_t timeMs) {
    Frame* frame = handle->getFrame(handle->effect, timeMs);
    if (frame == nullptr) {
        return std::nullopt;
    }
    std::vector<LedRecord> records;
    for (int32_t i = 0; i < frame->count; ++i) {
        const LedColor& c = frame->records[i];
        records.push_back({c.ledId, c.r, c.g, c.b});
    }
    handle->freeFrame(frame);
    return records;
}

// Every id in the same colour, in the order given.
inline std::vector<LedRecord> Uniform(const std::vector<int32_t>& ids, const std::array<int32_t, 3>& rgb) {
    std::vector<LedRecord> records;
    for (const int32_t id : ids) {
        records.push_back({id, rgb[0], rgb[1], rgb[2]});
    }
    return records;
}

}  // namespace lighting::test_support
