#include "core/effect_registry.h"

#include <algorithm>
#include <array>

#include "core/exception_state.h"

namespace lighting {

EffectRegistry::EffectRegistry(EffectGetFrameFunction getFrame, EffectFreeFrameFunction freeFrame)
    : getFrame_(getFrame), freeFrame_(freeFrame) {
    // Each library's registry is made as it loads: the loading thread's
    // exception state is made with it, while memory lasts.
    PrepareExceptionState();
}

EffectRegistry::~EffectRegistry() {
    byEffect_.clear();
    for (auto& entry : entries_) {
        entry->handle.reset();
        entry->effect.reset();
        entry.reset();
    }
}

RegistryEntry* EffectRegistry::Find(const void* effect) const {
    std::lock_guard<std::mutex> lock(registryMutex_);
    const auto found = byEffect_.find(effect);
    return found == byEffect_.end() ? nullptr : found->second;
}

std::unique_ptr<EffectHandle> EffectRegistry::CreateEffectHandle(Lighting* effect) const {
    auto handle = std::make_unique<EffectHandle>(EffectHandle{nullptr, nullptr, nullptr});
    handle->effect = effect;
    handle->getFrame = getFrame_;
    handle->freeFrame = freeFrame_;
    return handle;
}

void EffectRegistry::Append(std::unique_ptr<RegistryEntry>& entry, std::unique_lock<std::mutex>& effectLock) {
    std::lock_guard<std::mutex> lock(registryMutex_);
    // Make room first so that a failure leaves nothing registered; grow
    // geometrically, since reserve() alone may allocate exactly.
    if (entries_.size() == entries_.capacity()) {
        entries_.reserve(entries_.empty() ? 16 : entries_.capacity() * 2);
    }
    // Locked before the entry becomes reachable: no frame and no broadcast
    // reaches the effect until its creation has configured it. Nothing
    // takes the registry lock while holding an effect's, so this nesting
    // has one order only.
    effectLock = std::unique_lock<std::mutex>(entry->effectMutex);
    byEffect_.emplace(entry->effect.get(), entry.get());
    entries_.push_back(std::move(entry));
}

std::optional<FrameRecords> EffectRegistry::ComputeFrame(const void* effect, int32_t timeMs) {
    std::optional<FrameRecords> records;
    WithEffect(effect, [&](Lighting& lighting) { lighting.AppendFrame(timeMs, records.emplace()); });
    return records;
}

std::size_t EffectRegistry::EntriesFrom(std::size_t first, std::span<RegistryEntry*> out) const {
    std::lock_guard<std::mutex> lock(registryMutex_);
    std::size_t count = 0;
    for (; count < out.size() && first + count < entries_.size(); ++count) {
        out[count] = entries_[first + count].get();
    }
    return count;
}

void EffectRegistry::ApplyCurrentLayout(RegistryEntry& entry) noexcept {
    try {
        // Read again for each effect: of two broadcasts that overlap, the
        // later one's layout is the one every effect ends with.
        entry.effect->SetLedPositions(currentPositions_.load());
        entry.layoutStale = false;
    } catch (...) {
        entry.layoutStale = true;
    }
}

void EffectRegistry::SetLedPositions(const LedPositions* positions) {
    currentPositions_.store(positions);
    // The entries registered by now. One appended later reads the layout
    // stored above in its own configuration.
    const std::size_t total = [&] {
        std::lock_guard<std::mutex> lock(registryMutex_);
        return entries_.size();
    }();
    // A few entries at a time, copied on the stack: the registry lock is
    // held for the copy only, and the walk needs no memory of its own.
    std::array<RegistryEntry*, 64> batch{};
    for (std::size_t next = 0; next < total;) {
        const std::size_t count = EntriesFrom(next, std::span(batch).first(std::min(batch.size(), total - next)));
        for (std::size_t i = 0; i < count; ++i) {
            std::lock_guard<std::mutex> effectLock(batch[i]->effectMutex);
            ApplyCurrentLayout(*batch[i]);
        }
        next += count;
    }
}

}  // namespace lighting
