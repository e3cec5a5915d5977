#include "layers/playing_effects.h"

#include <utility>

namespace lighting::layers {
namespace {

uint32_t KeyOf(int32_t layer) { return static_cast<uint32_t>(layer); }

}  // namespace

std::size_t PlayingEffects::HandleKeyHash::operator()(const HandleKey& key) const noexcept {
    const std::size_t handle = std::hash<const EffectHandle*>{}(key.handle);
    return handle ^ (std::hash<int32_t>{}(key.layer) + 0x9e3779b97f4a7c15u + (handle << 6) + (handle >> 2));
}

void PlayingEffects::Insert(std::unique_ptr<LayerEntry> entry) {
    LayerEntry* play = entry.get();
    const HandleKey key{play->layer, play->handle};
    // Every allocation first, each undone if a later one fails, so that a
    // failure leaves the table as it was.
    const auto [group, newGroup] = byHandle_.try_emplace(key);
    try {
        live_.insert(play);
        try {
            // A multimap inserts after the elements with an equal key.
            entries_.emplace(KeyOf(play->layer), std::move(entry));
        } catch (...) {
            live_.erase(play);
            throw;
        }
    } catch (...) {
        if (newGroup) {
            byHandle_.erase(group);
        }
        throw;
    }
    HandlePlays& plays = group->second;
    if (plays.last == nullptr) {
        plays.first = play;
    } else {
        plays.last->nextOfHandle = play;
    }
    plays.last = play;
    if (plays.firstUnmarked == nullptr) {
        plays.firstUnmarked = play;
    }
}

void PlayingEffects::RequestStop(const LayerEntry* entry) noexcept {
    // A stop whose play an earlier stop already took is skipped: so is a
    // second stop of a play, as it was gone by then.
    if (!live_.contains(entry) || entry->stopping) {
        return;
    }
    const auto group = byHandle_.find(HandleKey{entry->layer, entry->handle});
    LayerEntry* chosen = group->second.firstUnmarked;
    chosen->stopping = true;
    group->second.firstUnmarked = chosen->nextOfHandle;
    ++marked_;
}

void PlayingEffects::RemoveStopped() noexcept {
    for (auto it = entries_.begin(); marked_ > 0 && it != entries_.end();) {
        LayerEntry* play = it->second.get();
        if (!play->stopping) {
            ++it;
            continue;
        }
        // Marked plays lead their handle's list, and the layer's plays come
        // in the order they were made: this one is the list's first.
        const auto group = byHandle_.find(HandleKey{play->layer, play->handle});
        group->second.first = play->nextOfHandle;
        if (group->second.first == nullptr) {
            byHandle_.erase(group);
        }
        live_.erase(play);
        it = entries_.erase(it);
        --marked_;
    }
}

void PlayingEffects::Erase(LayerEntry* entry) noexcept {
    if (!live_.contains(entry)) {
        return;
    }
    const auto group = byHandle_.find(HandleKey{entry->layer, entry->handle});
    HandlePlays& plays = group->second;
    LayerEntry* before = nullptr;
    for (LayerEntry* play = plays.first; play != entry; play = play->nextOfHandle) {
        before = play;
    }
    (before == nullptr ? plays.first : before->nextOfHandle) = entry->nextOfHandle;
    if (plays.last == entry) {
        plays.last = before;
    }
    if (plays.firstUnmarked == entry) {
        plays.firstUnmarked = entry->nextOfHandle;
    }
    if (entry->stopping) {
        --marked_;
    }
    if (plays.first == nullptr) {
        byHandle_.erase(group);
    }
    live_.erase(entry);
    auto [first, last] = entries_.equal_range(KeyOf(entry->layer));
    for (auto it = first; it != last; ++it) {
        if (it->second.get() == entry) {
            entries_.erase(it);
            return;
        }
    }
}

}  // namespace lighting::layers
