#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "layers/layer_entry.h"

namespace lighting::layers {

// The plays, highest layer first; plays of one layer in the order they
// were made. Owns its entries.
class PlayingEffects {
public:
    // Goes after the plays already on its layer. On failure the entry is
    // released and nothing is inserted.
    void Insert(std::unique_ptr<LayerEntry> entry);

    // Compares addresses only: entry may be stale and is never read.
    bool Holds(const LayerEntry* entry) const;

    // Removes the earliest play of handle on layer, if any. The match is by
    // layer and handle, not by entry, so that a stop of any play of a handle
    // played twice on one layer removes the first of them.
    void RemoveEarliestPlay(int32_t layer, const EffectHandle* handle);

    bool Empty() const { return entries_.empty(); }

    // Calls visit(LayerEntry&) for every play in composition order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [key, entry] : entries_) {
            visit(*entry);
        }
    }

private:
    // Keyed by the layer as unsigned; layers are never negative, so this
    // orders them as numbers.
    std::multimap<uint32_t, std::unique_ptr<LayerEntry>, std::greater<>> entries_;
};

}  // namespace lighting::layers
