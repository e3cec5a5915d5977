#include "core/effect_registry.h"

namespace lighting {

EffectRegistry::EffectRegistry(EffectGetFrameFunction getFrame, EffectFreeFrameFunction freeFrame)
    : getFrame_(getFrame), freeFrame_(freeFrame) {}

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
    // Inside the registry lock, the order in which the broadcast takes the
    // two; the other order is a lock-order inversion to ThreadSanitizer even
    // though the entry is not reachable yet.
    effectLock = std::unique_lock<std::mutex>(entry->effectMutex);
    byEffect_.emplace(entry->effect.get(), entry.get());
    entries_.push_back(std::move(entry));
}

std::optional<std::vector<LedColor>> EffectRegistry::ComputeFrame(const void* effect, int32_t timeMs) {
    std::optional<std::vector<LedColor>> records;
    WithEffect(effect, [&](Lighting& lighting) { records = lighting.GetFrame(timeMs); });
    return records;
}

void EffectRegistry::SetLedPositions(const LedPositions* positions) {
    currentPositions_.store(positions);
    std::lock_guard<std::mutex> lock(registryMutex_);
    for (const auto& entry : entries_) {
        std::lock_guard<std::mutex> effectLock(entry->effectMutex);
        entry->effect->SetLedPositions(currentPositions_.load());
    }
}

}  // namespace lighting
