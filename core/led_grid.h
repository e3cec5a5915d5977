#pragma once

#include <cstdint>
#include <unordered_map>

namespace lighting {

// Where an LED sits in the device's matrix of rows and columns.
struct GridCell {
    int32_t row;
    int32_t column;
};

// LED id to cell, for the 188 LEDs of the device: ids 1 to 190 but 71 and
// 112, rows 0 to 8 (none in row 7), columns 0 to 31. A cell may hold
// several ids.
using LedGrid = std::unordered_map<int32_t, GridCell>;

// A copy of the whole table, the caller's to change; safe to call from
// several threads.
LedGrid GetLedGrid();

// The grid LEDs that the visor and the rain never light: 72, 97, 133, 134,
// 135 and 136, all in row 0.
bool IsExcludedGridLed(int32_t ledId);

}  // namespace lighting
