#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "LightingBoundary.h"
#include "support/rgb.h"

namespace lighting::test_support {

// The records of a frame of the handle's library, which releases the frame
// again; nothing for a null frame.
inline std::optional<std::vector<LedColor>> TakeRecords(const EffectHandle* handle, Frame* frame) {
    if (frame == nullptr) {
        return std::nullopt;
    }
    std::vector<LedColor> records(frame->records, frame->records + frame->count);
    handle->freeFrame(frame);
    return records;
}

// The records of one frame pulled through the handle; nothing when the
// library answers null.
inline std::optional<std::vector<LedColor>> TakeFrame(const EffectHandle* handle, int32_t timeMs) {
    return TakeRecords(handle, handle->getFrame(handle->effect, timeMs));
}

// Every id in the same colour, in the order given.
inline std::vector<LedColor> Uniform(const std::vector<int32_t>& ids, const Rgb& rgb) {
    std::vector<LedColor> records;
    for (const int32_t id : ids) {
        records.push_back({id, rgb[0], rgb[1], rgb[2]});
    }
    return records;
}

// The colour of each LED of a frame; an LED listed twice keeps its last.
inline std::map<int32_t, Rgb> ColorsById(const std::vector<LedColor>& records) {
    std::map<int32_t, Rgb> colors;
    for (const LedColor& record : records) {
        colors[record.ledId] = Channels(record);
    }
    return colors;
}

}  // namespace lighting::test_support

// LedColor is a C record of the global namespace: its comparison and its
// printing for expectations live there too, where lookup finds them.
inline bool operator==(const LedColor& a, const LedColor& b) {
    return a.ledId == b.ledId && a.r == b.r && a.g == b.g && a.b == b.b;
}

inline void PrintTo(const LedColor& c, std::ostream* out) {
    *out << "LED " << c.ledId << " (" << c.r << ", " << c.g << ", " << c.b << ")";
}
