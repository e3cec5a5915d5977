#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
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
// guards its effect. The broadcast holds registryMutex_ while it takes each
// effectMutex. A creation takes them in the same order: it locks its new
// entry under registryMutex_ inside CreateAndRegisterEffect and configures
// the effect holding effectMutex alone. Frames, keyframe changes and
// configuration never take registryMutex_ while they hold an effectMutex.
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

    // Any pointer value may be asked about; nothing is dereferenced.
    bool IsRegisteredEffect(const void* effect) const { return Find(effect) != nullptr; }

    // Calls fn(Lighting&) under the effect's lock if the effect is
    // registered. Returns whether it was.
    template <class Fn>
    bool WithEffect(const void* effect, Fn&& fn);

    // The frame of a registered effect, or nothing.
    std::optional<std::vector<LedColor>> ComputeFrame(const void* effect, int32_t timeMs);

    // Makes positions the layout of every present and future effect.
    void SetLedPositions(const LedPositions* positions);
    const LedPositions* CurrentLedPositions() const { return currentPositions_.load(); }

private:
    RegistryEntry* Find(const void* effect) const;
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
    fn(*entry->effect);
    return true;
}

}  // namespace lighting
