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
    // Set when a stop has chosen this play; it goes at the next tick. Kept
    // in the entry so that a stop needs no memory of its own.
    bool stopping = false;
    // The next play of the same handle on the same layer, in the order they
    // were made; owned by PlayingEffects.
    LayerEntry* nextOfHandle = nullptr;
};

inline std::unique_ptr<LayerEntry> CreateLayerEntry(const EffectHandle* handle, int32_t layer, int64_t start) {
    return std::make_unique<LayerEntry>(LayerEntry{handle, start, layer});
}

}  // namespace lighting::layers
