#include "layers/playing_effects.h"

#include <algorithm>
#include <utility>

namespace lighting::layers {
namespace {

uint32_t KeyOf(int32_t layer) { return static_cast<uint32_t>(layer); }

}  // namespace

void PlayingEffects::Insert(std::unique_ptr<LayerEntry> entry) {
    const uint32_t key = KeyOf(entry->layer);
    // A multimap inserts after the elements with an equal key.
    entries_.emplace(key, std::move(entry));
}

bool PlayingEffects::Holds(const LayerEntry* entry) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [entry](const auto& element) { return element.second.get() == entry; });
}

void PlayingEffects::RemoveEarliestPlay(int32_t layer, const EffectHandle* handle) {
    auto [first, last] = entries_.equal_range(KeyOf(layer));
    const auto found =
        std::find_if(first, last, [handle](const auto& element) { return element.second->handle == handle; });
    if (found != last) {
        entries_.erase(found);
    }
}

}  // namespace lighting::layers
