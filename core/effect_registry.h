#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "LightingBoundary.h"
#include "core/lighting.h"

namespace lighting {

// A registered effect, the handle the host holds for it, and the lock that
// keeps a frame of the effect from overlapping any change to it or another
// frame of it.
struct RegistryEntry {
    std::unique_ptr<Lighting> effect;
    std::unique_ptr<EffectHandle> handle;
    std::mutex effectMutex;
    // Under effectMutex: the last layout change failed part way, for want
    // of memory, so the effect's geometry may be half old and half new. It
    // is rebuilt before the effect is next used.
    bool layoutStale = false;
};

// A new effect, already registered, with its lock held so that its
// creation function can configure it before any frame reaches it.
template <class T>
struct CreatedEffect {
    T* effect;
    EffectHandle* handle;
    std::unique_lock<std::mutex> lock;
};

// The effects of one library, owned until it unloads, in registration
// order. Effects are only ever appended.
//
// Locks: registryMutex_ guards the collection; each entry's effectMutex
// guards its effect. registryMutex_ is only ever held for a look-up or an
// append, never while an effect is used, so a frame waits at most for its
// own effect. The broadcast rebuilds each effect under its effectMutex
// alone. A creation locks its new entry under registryMutex_ inside
// CreateAndRegisterEffect (the one place where the two nest, always in
// that order) and configures the effect holding effectMutex alone.
//
// A creation that overlaps a broadcast ends with the newest layout: either
// its entry was appended before the broadcast looked for it, and the
// broadcast rebuilds it once the configuration has let go of its lock, or
// it was appended after, and then its configuration reads the new layout.
class EffectRegistry {
public:
    EffectRegistry(EffectGetFrameFunction getFrame, EffectFreeFrameFunction freeFrame);
    // Releases every entry in registration order: its handle, then its
    // effect.
    ~EffectRegistry();
    EffectRegistry(const EffectRegistry&) = delete;
    EffectRegistry& operator=(const EffectRegistry&) = delete;

    template <class T>
    CreatedEffect<T> CreateAndRegisterEffect();

    // Calls fn(Lighting&) under the effect's lock if the effect is
    // registered. Returns whether it was. An effect whose last layout
    // change failed is rebuilt first; if that fails again the failure
    // propagates and fn does not run.
    template <class Fn>
    bool WithEffect(const void* effect, Fn&& fn);

    // The frame of a registered effect, or nothing.
    std::optional<FrameRecords> ComputeFrame(const void* effect, int32_t timeMs);

    // Makes positions the layout of every present and future effect. An
    // effect whose rebuild fails is left to rebuild at its next use or the
    // next broadcast; the others are rebuilt all the same.
    void SetLedPositions(const LedPositions* positions);
    const LedPositions* CurrentLedPositions() const { return currentPositions_.load(); }

private:
    RegistryEntry* Find(const void* effect) const;
    // Up to out.size() entries from index first on, copied under the
    // registry lock; how many.
    std::size_t EntriesFrom(std::size_t first, std::span<RegistryEntry*> out) const;
    // Under the entry's lock. Gives the effect the current layout; a
    // failure marks it stale instead of ending the broadcast.
    void ApplyCurrentLayout(RegistryEntry& entry) noexcept;
    std::unique_ptr<EffectHandle> CreateEffectHandle(Lighting* effect) const;
    // Takes the entry only once it is registered; on failure it is left
    // with the caller. Locks the entry's mutex into effectLock.
    void Append(std::unique_ptr<RegistryEntry>& entry, std::unique_lock<std::mutex>& effectLock);

    EffectGetFrameFunction getFrame_;
    EffectFreeFrameFunction freeFrame_;
    mutable std::mutex registryMutex_;
    std::vector<std::unique_ptr<RegistryEntry>> entries_;
    // Every frame request looks its effect up; a hash keeps that constant
    // however many effects a host has created.
    std::unordered_map<const void*, RegistryEntry*> byEffect_;
    // Written without the registry lock, read by creations and the broadcast.
    std::atomic<const LedPositions*> currentPositions_{nullptr};
};

template <class T>
CreatedEffect<T> EffectRegistry::CreateAndRegisterEffect() {
    auto entry = std::make_unique<RegistryEntry>();
    entry->effect = std::make_unique<T>();
    T* effect = static_cast<T*>(entry->effect.get());
    entry->handle = CreateEffectHandle(effect);
    // Declared after the entry, so that if the append fails the lock is
    // released before the entry and its mutex are destroyed.
    std::unique_lock<std::mutex> lock;
    RegistryEntry* registered = entry.get();
    Append(entry, lock);
    return CreatedEffect<T>{effect, registered->handle.get(), std::move(lock)};
}

template <class Fn>
bool EffectRegistry::WithEffect(const void* effect, Fn&& fn) {
    RegistryEntry* entry = Find(effect);
    if (entry == nullptr) {
        return false;
    }
    // Entries are never removed before unload, so the entry stays valid
    // once the registry lock is released.
    std::lock_guard<std::mutex> lock(entry->effectMutex);
    if (entry->layoutStale) {
        // If memory is still short this throws: the use fails rather than
        // show a layout half rebuilt.
        entry->effect->SetLedPositions(currentPositions_.load());
        entry->layoutStale = false;
    }
    fn(*entry->effect);
    return true;
}

}  // namespace lighting
