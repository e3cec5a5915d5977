#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "OrvoVask.h"

namespace lighting::testing {

using Rgb = std::tuple<int32_t, int32_t, int32_t>;

inline Rgb Channels(const RgbColor& c) { return {c.r, c.g, c.b}; }
inline Rgb Channels(const LedColor& c) { return {c.r, c.g, c.b}; }

// The records of an OrvoVask frame, or nothing for a null frame. The frame
// is released through the library.
inline std::optional<std::vector<LedColor>> TakeFrame(void* effect, int32_t timeMs) {
    Frame* frame = OrvoVaskGetFrame(effect, timeMs);
    if (frame == nullptr) {
        return std::nullopt;
    }
    std::vector<LedColor> records(frame->records, frame->records + frame->count);
    OrvoVaskFreeFrame(frame);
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

}  // namespace lighting::testing
