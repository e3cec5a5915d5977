#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "TarvexVask.h"

namespace lighting::testing {

// The records of a TarvexVask frame, or nothing for a null frame. The
// frame is released through the library.
inline std::optional<std::vector<LedColor>> TakeFrame(void* effect, int32_t timeMs) {
    Frame* frame = TarvexVaskGetFrame(effect, timeMs);
    if (frame == nullptr) {
        return std::nullopt;
    }
    std::vector<LedColor> records(frame->records, frame->records + frame->count);
    TarvexVaskFreeFrame(frame);
    return records;
}

}  // namespace lighting::testing

inline bool operator==(const LedColor& a, const LedColor& b) {
    return a.ledId == b.ledId && a.r == b.r && a.g == b.g && a.b == b.b;
}
