#pragma once

#include <cstdint>
#include <memory>

#include "LightingBoundary.h"

namespace lighting::layers {

// One play of one effect handle. Its address is the play handle the host
// gets back; the host's EffectHandle is borrowed, never copied.
struct LayerEntry {
    const EffectHandle* handle;
    // Wall-clock time of the play, in 100 ns units.
    int64_t start;
    // 0 or more.
    int32_t layer;
};

inline std::unique_ptr<LayerEntry> CreateLayerEntry(const EffectHandle* handle, int32_t layer, int64_t start) {
    return std::make_unique<LayerEntry>(LayerEntry{handle, start, layer});
}

}  // namespace lighting::layers
