#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "LightingBoundary.h"
#include "OrvoVask.h"
#include "core/color_transition_list.h"
#include "support/frame_capture.h"

namespace lighting::test_support {

// An LED record by its centre.
inline LedPosition Square(int32_t id, double centerX, double centerY, double size = 10.0) {
    return LedPosition{id, centerY - size * 0.5, centerX - size * 0.5, size, size};
}

// count LEDs of size 10 in a row from centre (5, 5), 10 apart, ids from 1.
// With 1, 2, 4, 8 or 16 of them the typical LED size is exactly 10 (the
// n-th root of 10^n is exact for those n).
inline std::vector<LedPosition> Row(int32_t count) {
    std::vector<LedPosition> records;
    for (int32_t i = 0; i < count; ++i) {
        records.push_back(Square(i + 1, 5.0 + 10.0 * i, 5.0));
    }
    return records;
}

// Records with the block that points at them. Effects keep the block's
// address, so layouts handed to OrvoVaskSetLedPositions live in static
// storage for the rest of the process.
struct Layout {
    explicit Layout(std::vector<LedPosition> given)
        : records(std::move(given)), block{static_cast<int32_t>(records.size()), records.data()} {}
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    std::vector<LedPosition> records;
    LedPositions block;
};

inline std::vector<int32_t> IdsOf(const std::vector<LedPosition>& records) {
    std::vector<int32_t> ids;
    for (const LedPosition& record : records) {
        ids.push_back(record.ledId);
    }
    return ids;
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};
// Halfway from red to blue; a quarter and three quarters of the way.
constexpr Rgb kMiddle{128, 0, 128};
constexpr Rgb kQuarter{191, 0, 64};
constexpr Rgb kThreeQuarters{64, 0, 191};

// Red at 0, blue at 1.
inline ColorTransitionList RedToBlue() {
    ColorTransitionList list;
    list.Add({0.0, Color(255, 0, 0, 255)});
    list.Add({1.0, Color(0, 0, 255, 255)});
    return list;
}

// The same two keyframes added through the library.
inline void AddRedToBlue(void* effect) {
    RgbColor red{255, 0, 0};
    RgbColor blue{0, 0, 255};
    OrvoVaskAddPointToEffect(effect, 0.0, &red);
    OrvoVaskAddPointToEffect(effect, 1.0, &blue);
}

// The colours of a frame by LED id, after checking that no id repeats.
inline std::map<int32_t, Rgb> ColorsOfEachLed(const std::vector<LedColor>& records) {
    std::map<int32_t, Rgb> colors = ColorsById(records);
    return colors.size() == records.size() ? colors : std::map<int32_t, Rgb>{};
}

}  // namespace lighting::test_support
