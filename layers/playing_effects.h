#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "layers/layer_entry.h"

namespace lighting::layers {

// The plays, highest layer first; plays of one layer in the order they
// were made. Owns its entries.
//
// A stop only marks a play, and the marked plays go together: stopping
// costs no memory and, for any number of stops, time linear in the plays.
class PlayingEffects {
public:
    // Goes after the plays already on its layer. Throws when memory runs
    // out; the entry is then released and nothing is inserted.
    void Insert(std::unique_ptr<LayerEntry> entry);

    // A stop named entry: if it is a play that no earlier stop has chosen
    // yet, the earliest play not yet chosen of its handle on its layer is
    // marked to go. The match is by layer and handle, not by entry, so that
    // a stop of any play of a handle played twice on one layer takes the
    // first of them. entry is compared by address first, so a stale one is
    // never read.
    void RequestStop(const LayerEntry* entry) noexcept;

    // Removes the marked plays.
    void RemoveStopped() noexcept;
    // Removes entry, a play, whatever its place; linear in the plays of its
    // handle on its layer. For taking back a play just made.
    void Erase(LayerEntry* entry) noexcept;

    bool Empty() const { return entries_.empty(); }

    // Calls visit(LayerEntry&) for every play in composition order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const auto& [key, entry] : entries_) {
            visit(*entry);
        }
    }

private:
    // The plays of one handle on one layer, linked through nextOfHandle in
    // the order they were made; the marked ones always come first.
    struct HandlePlays {
        LayerEntry* first = nullptr;
        LayerEntry* firstUnmarked = nullptr;
        LayerEntry* last = nullptr;
    };
    struct HandleKey {
        int32_t layer;
        const EffectHandle* handle;
        bool operator==(const HandleKey&) const = default;
    };
    struct HandleKeyHash {
        std::size_t operator()(const HandleKey& key) const noexcept;
    };

    // Keyed by the layer as unsigned; layers are never negative, so this
    // orders them as numbers.
    std::multimap<uint32_t, std::unique_ptr<LayerEntry>, std::greater<>> entries_;
    // Every entry above, to tell a play from a stale pointer without
    // reading it.
    std::unordered_set<const LayerEntry*> live_;
    std::unordered_map<HandleKey, HandlePlays, HandleKeyHash> byHandle_;
    std::size_t marked_ = 0;
};

}  // namespace lighting::layers
